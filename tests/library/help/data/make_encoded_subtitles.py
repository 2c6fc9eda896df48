#!/usr/bin/env python3
"""Writes the subtitle fixtures in legacy encodings from texts in the public domain.

koi8r.srt: the first two stanzas of Alexander Pushkin's "K***" (1825), in KOI8-R.
big5.srt:  Li Bai's "Quiet Night Thoughts", in Big5, numbered from 0 as some files are, one
           number with a space before it.

Run from this folder: ./make_encoded_subtitles.py
"""


def subrip(numbers, cues):
    text = ""
    for index, (number, cue) in enumerate(zip(numbers, cues)):
        text += f"{number}\n00:00:{2 * index + 1:02d},000 --> 00:00:{2 * index + 2:02d},000\n{cue}\n\n"
    return text


pushkin = [
    "Я помню чудное мгновенье:\nПередо мной явилась ты,",
    "Как мимолетное виденье,\nКак гений чистой красоты.",
    "В томленьях грусти безнадежной,\nВ тревогах шумной суеты,",
    "Звучал мне долго голос нежный\nИ снились милые черты.",
]
with open("koi8r.srt", "wb") as file:
    file.write(subrip(["1", "2", "3", "4"], pushkin).encode("koi8_r"))

li_bai = ["《靜夜思》", "床前明月光，", "疑是地上霜。", "舉頭望明月，", "低頭思故鄉。"]
with open("big5.srt", "wb") as file:
    file.write(subrip(["0", " 0", "0", "1", "2"], li_bai).encode("big5"))
