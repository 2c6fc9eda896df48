#!/usr/bin/env python3
"""Writes the encoding description files of the 8-bit encodings from letter frequencies.

One description per language and encoding. A character's weight is the logarithm of how often it
stands in subtitle text of that language, shifted so that characters rarer than one in
FLOOR_SHARE weigh nothing and scaled by SCALE:

    weight(c) = SCALE * ln(share(c) / FLOOR_SHARE)

A file's score under a description is then, up to the shift and the scale, the log-likelihood of
its characters in that language: the description whose language and encoding explain the decoded
text best scores highest. Letters of another script, or the letters an encoding puts where the
file's own letters were, are rare or absent in the language and weigh little or nothing; control
characters are counted against every description.

The letter shares are the published frequencies of letters in running text of each language (in
per cent of letters); the shares of spaces, punctuation and the digits and signs of timing lines
are those of subtitle files and are the same for every language, so that they weigh alike.

Run from this folder: ./make_descriptions.py
"""

import codecs
import math
import os

FLOOR_SHARE = 2e-5
SCALE = 0.16

LETTERS = {
    "en": "a 8.2 b 1.5 c 2.8 d 4.3 e 12.7 f 2.2 g 2.0 h 6.1 i 7.0 j .15 k .77 l 4.0 m 2.4 n 6.7 o 7.5 p 1.9 "
          "q .095 r 6.0 s 6.3 t 9.1 u 2.8 v .98 w 2.4 x .15 y 2.0 z .074 é .01",
    "fr": "a 7.636 b .901 c 3.26 d 3.669 e 14.715 f 1.066 g .866 h .737 i 7.529 j .545 k .049 l 5.456 m 2.968 "
          "n 7.095 o 5.378 p 3.021 q 1.362 r 6.553 s 7.948 t 7.244 u 6.311 v 1.628 w .114 x .387 y .308 z .136 "
          "à .486 â .051 œ .018 ç .085 è .271 é 1.504 ê .218 ë .008 î .045 ï .005 ô .023 ù .058 û .06",
    "de": "a 6.51 b 1.89 c 3.06 d 5.08 e 17.4 f 1.66 g 3.01 h 4.76 i 7.55 j .27 k 1.21 l 3.44 m 2.53 n 9.78 "
          "o 2.51 p .79 q .02 r 7.0 s 7.27 t 6.15 u 4.35 v .67 w 1.89 x .03 y .04 z 1.13 ä .578 ö .443 ü .995 "
          "ß .307",
    "es": "a 11.525 b 2.215 c 4.019 d 5.01 e 12.181 f .692 g 1.768 h .703 i 6.247 j .493 k .011 l 4.967 "
          "m 3.157 n 6.712 o 8.683 p 2.51 q .877 r 6.871 s 7.977 t 4.632 u 2.927 v 1.138 w .017 x .215 "
          "y 1.008 z .467 á .502 é .433 í .725 ñ .311 ó .827 ú .168 ü .012",
    "it": "a 11.745 b .927 c 4.501 d 3.736 e 11.792 f 1.153 g 1.644 h .636 i 10.143 j .011 k .009 l 6.51 "
          "m 2.512 n 6.883 o 9.832 p 3.056 q .505 r 6.367 s 4.981 t 5.623 u 3.011 v 2.097 w .033 x .003 "
          "y .02 z 1.181 à .635 è .263 é .1 ì .03 ò .05 ù .166",
    "pt": "a 14.634 b 1.043 c 3.882 d 4.992 e 12.57 f 1.023 g 1.303 h .781 i 6.186 j .397 k .015 l 2.779 "
          "m 4.738 n 4.446 o 9.735 p 2.523 q 1.204 r 6.53 s 6.805 t 4.336 u 3.639 v 1.575 w .037 x .253 "
          "y .006 z .47 á .118 à .072 â .562 ã .733 ç .53 é .337 ê .45 í .132 ó .296 ô .635 õ .04 ú .207",
    "nl": "a 7.486 b 1.584 c 1.242 d 5.933 e 18.91 f .805 g 3.403 h 2.38 i 6.499 j 1.461 k 2.248 l 3.568 "
          "m 2.213 n 10.032 o 6.063 p 1.57 q .009 r 6.411 s 3.73 t 6.79 u 1.99 v 2.85 w 1.52 x .036 y .035 "
          "z 1.39 ë .01 é .02",
    "sv": "a 9.383 b 1.535 c 1.486 d 4.702 e 10.149 f 2.027 g 2.862 h 2.09 i 5.817 j .614 k 3.14 l 5.275 "
          "m 3.471 n 8.542 o 4.482 p 1.839 q .02 r 8.431 s 6.59 t 7.691 u 1.919 v 2.415 w .142 x .159 y .708 "
          "z .07 å 1.338 ä 1.797 ö 1.305",
    "da": "a 6.025 b 2.0 c .565 d 5.858 e 15.453 f 2.406 g 4.077 h 1.621 i 6.0 j .73 k 3.395 l 5.229 m 3.237 "
          "n 7.24 o 4.636 p 1.756 q .007 r 8.956 s 5.805 t 6.862 u 1.979 v 2.332 w .069 x .028 y .698 z .034 "
          "æ .872 ø .939 å 1.19",
    "no": "a 6.1 b 1.6 c .3 d 4.4 e 15.5 f 1.8 g 3.9 h 1.6 i 5.9 j .8 k 3.6 l 5.3 m 3.3 n 7.6 o 4.9 p 1.6 "
          "r 8.8 s 6.1 t 7.7 u 1.8 v 2.6 w .1 y .8 æ .9 ø 1.0 å 1.0",
    "fi": "a 12.217 b .281 c .281 d 1.043 e 7.968 f .194 g .392 h 1.851 i 10.817 j 2.042 k 4.973 l 5.761 "
          "m 3.202 n 8.826 o 5.614 p 1.842 q .013 r 2.872 s 7.862 t 8.75 u 5.008 v 2.25 w .094 x .031 "
          "y 1.745 z .051 ä 3.577 ö .444 å .003",
    "is": "a 10.11 b 1.043 d 1.575 e 6.418 f 3.013 g 4.241 h 1.871 i 7.578 j 1.144 k 3.314 l 4.532 m 4.041 "
          "n 7.711 o 2.166 p .789 r 8.581 s 5.63 t 4.953 u 4.562 v 2.437 x .046 y .9 á 1.799 é .647 í 1.57 "
          "ó .994 ú .613 ý .228 þ 1.455 æ .867 ö .777 ð 4.393",
    "pl": "a 8.91 ą .99 b 1.47 c 3.96 ć .4 d 3.25 e 7.66 ę 1.11 f .3 g 1.42 h 1.08 i 8.21 j 2.28 k 3.51 l 2.1 "
          "ł 1.82 m 2.8 n 5.52 ń .2 o 7.75 ó .85 p 3.13 r 4.69 s 4.32 ś .66 t 3.98 u 2.5 w 4.65 y 3.76 z 5.64 "
          "ź .06 ż .83 v .04 x .02",
    "cs": "a 7.2 á 1.85 b 2.17 c 2.28 č .78 d 3.73 ď .05 e 8.41 ě 1.93 é 1.21 f .23 g .26 h 2.33 i 4.01 "
          "í 2.53 j 2.3 k 3.55 l 5.16 m 3.28 n 6.35 ň .04 o 7.96 ó .03 p 3.16 q .01 r 3.4 ř 1.16 s 4.49 "
          "š .82 t 5.72 ť .03 u 2.67 ů .38 ú .12 v 3.94 w .06 x .09 y 2.41 ý .8 z 1.85 ž 1.22",
    "sk": "a 9.2 á 2.0 ä .07 b 1.6 c 1.7 č 1.0 d 3.4 ď .15 e 7.7 é .7 f .2 g .2 h 2.0 i 5.3 í 1.4 j 2.1 "
          "k 3.9 l 3.9 ľ .3 ĺ .01 m 3.4 n 5.9 ň .15 o 9.0 ó .2 ô .2 p 2.8 r 4.3 ŕ .01 s 4.8 š .9 t 4.6 ť .3 "
          "u 2.5 ú .7 v 4.5 y 1.5 ý 1.1 z 2.1 ž .8 x .02 w .02",
    "hu": "a 8.9 á 3.4 b 1.9 c .5 d 1.8 e 10.0 é 3.9 f .9 g 3.2 h 1.3 i 4.5 í .6 j 1.2 k 4.6 l 6.3 m 3.4 "
          "n 5.6 o 3.9 ó 1.0 ö 1.1 ő .9 p 1.0 r 4.6 s 6.0 t 7.2 u 1.2 ú .3 ü .6 ű .2 v 2.0 y 2.0 z 4.3",
    "sl": "a 10.5 b 1.8 c .9 č 1.5 d 3.4 e 10.7 f .3 g 1.6 h 1.0 i 9.0 j 4.7 k 3.7 l 5.3 m 3.3 n 6.3 o 9.1 "
          "p 3.4 r 5.0 s 5.1 š 1.0 t 4.3 u 1.9 v 3.8 z 1.9 ž .7",
    "hr": "a 11.5 b 1.5 c 1.1 č .9 ć .6 d 3.3 đ .2 e 8.5 f .3 g 1.6 h .8 i 9.8 j 5.1 k 3.6 l 3.0 m 3.1 "
          "n 6.0 o 8.8 p 2.9 r 5.0 s 5.0 š .9 t 4.5 u 4.2 v 3.5 z 1.7 ž .6",
    "ro": "a 9.9 ă 4.1 â .9 b 1.0 c 4.4 d 3.3 e 11.0 f 1.2 g 1.0 h .5 i 9.0 î 1.0 j .2 k .1 l 4.5 m 3.0 "
          "n 6.1 o 4.6 p 2.9 r 6.7 s 4.2 ş 1.5 ș 1.5 t 6.2 ţ 1.0 ț 1.0 u 6.0 v 1.0 x .3 z .7",
    "tr": "a 11.92 b 2.844 c .963 ç 1.156 d 4.706 e 8.912 f .461 g 1.253 ğ 1.125 h 1.212 ı 5.114 i 8.6 "
          "j .034 k 4.683 l 5.922 m 3.752 n 7.487 o 2.476 ö .777 p .886 r 6.722 s 3.014 ş 1.78 t 3.014 "
          "u 3.235 ü 1.854 v .959 y 3.336 z 1.5",
    "mt": "a 12 b 1.5 ċ .5 d 3 e 7 f 1.5 ġ .7 g .8 ħ 1.5 h 1 i 9 j 3 k 3 l 7 m 4 n 5 o 4 p 1.5 q 1.5 r 5 "
          "s 3 t 6 u 3 v .5 w 1 x 1.5 ż 1.5 z .5 à .3 è .2 ì .1 ò .1 ù .2",
    "eo": "a 12.12 b .98 c .78 ĉ .657 d 3.04 e 8.99 f 1.03 g 1.17 ĝ .691 h .38 ĥ .022 i 10.01 j 3.5 ĵ .055 "
          "k 4.16 l 6.14 m 2.99 n 7.96 o 8.78 p 2.74 r 5.91 s 6.09 ŝ .385 t 5.27 u 3.18 ŭ .52 v 1.9 z .5",
    "et": "a 11.0 b 1.0 c .1 d 3.6 e 10.5 f .2 g 1.8 h 1.9 i 9.5 j 2.0 k 4.9 l 6.0 m 3.6 n 4.4 o 4.6 p 1.8 "
          "r 2.6 s 8.6 š .03 z .03 ž .03 t 6.6 u 5.3 v 2.1 õ .9 ä 1.0 ö .4 ü 1.1",
    "lv": "a 11.6 ā 4.0 b 1.5 c 1.0 č .2 d 3.2 e 5.5 ē 2.0 f .3 g 1.0 ģ .1 h .2 i 8.0 ī 1.6 j 2.4 k 3.9 ķ .2 "
          "l 3.5 ļ .4 m 3.5 n 4.6 ņ .5 o 3.8 p 2.5 r 5.4 s 8.0 š 1.1 t 6.0 u 4.6 ū .6 v 2.6 z 1.8 ž .2",
    "lt": "a 11.5 ą .5 b 1.3 c .4 č .4 d 2.6 e 5.6 ę .2 ė 1.7 f .2 g 1.9 h .2 i 13.8 į .6 y 1.5 j 2.3 k 4.6 "
          "l 3.2 m 3.4 n 5.0 o 6.0 p 2.7 r 5.5 s 7.6 š 1.1 t 5.7 u 4.3 ų 1.0 ū .4 v 2.4 z .3 ž .8",
    "ru": "о 10.97 е 8.45 а 8.01 и 7.35 н 6.7 т 6.26 с 5.47 р 4.73 в 4.54 л 4.4 к 3.49 м 3.21 д 2.98 п 2.81 "
          "у 2.62 я 2.01 ы 1.9 ь 1.74 г 1.7 з 1.65 б 1.59 ч 1.44 й 1.21 х .97 ж .94 ш .73 ю .64 ц .48 щ .36 "
          "э .32 ф .26 ъ .04 ё .04",
    "uk": "о 9.4 а 8.3 н 6.8 и 6.1 і 5.6 в 5.4 т 5.3 е 4.9 р 4.7 с 4.2 к 3.8 л 3.7 у 3.6 д 3.4 п 2.9 м 2.9 "
          "я 2.2 з 2.1 ь 1.7 б 1.6 г 1.5 ч 1.3 х 1.2 й 1.1 ж .9 ц .9 ю .8 ї .7 ш .7 є .4 ф .3 щ .3 ґ .01",
    "bg": "о 9.1 а 8.5 е 8.0 и 8.0 н 6.5 т 6.4 р 4.8 с 4.6 в 4.6 л 3.5 к 3.5 д 3.2 п 2.9 м 2.7 ъ 2.7 з 2.0 "
          "я 1.9 б 1.5 г 1.5 у 1.3 ч 1.3 ж .7 й .7 х .7 ц .7 ш .5 щ .5 ю .3 ф .2 ь .05",
    "sr": "а 11.0 и 9.8 о 8.8 е 8.5 н 6.0 ј 5.1 с 5.0 р 5.0 т 4.5 у 4.2 к 3.6 в 3.5 д 3.3 м 3.1 л 3.0 п 2.9 "
          "з 1.7 г 1.6 б 1.5 ц 1.1 ч .9 ш .9 х .8 ћ .6 ж .6 њ .5 љ .5 ф .3 ђ .2 џ .1",
    "el": "α 10.0 ο 8.0 ι 6.5 ε 6.2 τ 7.9 σ 4.2 ς 2.3 ν 6.6 η 3.8 υ 3.2 ρ 4.1 π 4.0 κ 4.0 μ 3.3 λ 2.7 γ 1.8 "
          "δ 1.7 ω 1.0 θ 1.3 χ 1.2 φ .8 β .7 ξ .5 ζ .4 ψ .2 ά 1.8 έ 1.4 ή 1.0 ί 1.7 ό 1.8 ύ .9 ώ .6 ϊ .05 "
          "ϋ .02 ΐ .01 ΰ .01",
    "he": "י 11.1 ו 10.4 ה 8.7 ל 7.4 א 6.3 מ 5.0 ר 5.6 ב 4.7 ת 5.3 ש 4.4 ע 3.0 נ 3.2 ד 2.5 ח 2.3 כ 2.2 "
          "ק 2.0 פ 1.4 ם 2.8 ן 1.8 צ 1.2 ג 1.1 ס 1.1 ז .9 ט 1.0 ך .7 ף .3 ץ .2",
}

# Share of all characters of a subtitle file that are letters; the rest are spaces, the digits and
# signs of timing lines and punctuation, alike in every language.
LETTER_SHARE = 0.62
COMMON = {" ": 0.14, "0": 0.035, "1": 0.02, "2": 0.015, "3": 0.012, "4": 0.012, "5": 0.012, "6": 0.01,
          "7": 0.01, "8": 0.01, "9": 0.01, ":": 0.02, ",": 0.02, ".": 0.015, "-": 0.012, ">": 0.005,
          "?": 0.004, "!": 0.003, "'": 0.002, '"': 0.001, ";": 0.0003, "(": 0.0002, ")": 0.0002, "/": 0.0002,
          "<": 0.0003, "[": 0.0001, "]": 0.0001, "…": 0.0004, "–": 0.0003, "—": 0.0003, "’": 0.001,
          "“": 0.0003, "”": 0.0003, "„": 0.0002, "«": 0.0002, "»": 0.0002, "¿": 0.0001, "¡": 0.0001}
# Of the letters, the share written in capitals.
CAPITALS = {"de": 0.07, "el": 0.03, "he": 0.0}
DEFAULT_CAPITALS = 0.04

# Description file name, its title, the languages, the encoding number and the Python codec.
ENCODINGS = [
    ("WesternWindows", "Window Latin 1", ["en", "fr", "de", "es", "it", "pt", "nl", "sv", "da", "no", "fi", "is"], 12, "cp1252"),
    ("WesternISO", "ISO Latin 1", ["en", "fr", "de", "es", "it", "pt", "nl", "sv", "da", "no", "fi", "is"], 5, "latin-1"),
    ("WesternMac", "Mac Roman", ["en", "fr", "de", "es", "it", "pt", "nl", "sv", "da", "no", "fi", "is"], 30, "mac_roman"),
    ("CentralEuropeanWindows", "Windows CP1250", ["pl", "cs", "sk", "hu", "sl", "hr", "ro"], 15, "cp1250"),
    ("CentralEuropeanISO", "ISO Latin 2", ["pl", "cs", "sk", "hu", "sl", "hr", "ro"], 9, "iso8859_2"),
    ("CyrillicWindows", "Cyrillic (Windows)", ["ru", "uk", "bg", "sr"], 11, "cp1251"),
    ("CyrillicISO", "Cyrillic (ISO)", ["ru", "uk", "bg", "sr"], 0x80000205, "iso8859_5"),
    ("CyrillicMac", "Cyrillic (Mac)", ["ru", "uk", "bg", "sr"], 0x80000007, "mac_cyrillic"),
    ("CyrillicDOS", "Cyrillic (DOS)", ["ru", "uk", "bg", "sr"], 0x80000413, "cp855"),
    # KOI8 puts the letters where ISO 8859-5 has others: without it, KOI8 files read as garble.
    ("CyrillicKOI8R", "Cyrillic (KOI8-R)", ["ru", "bg"], 0x80000A02, "koi8_r"),
    ("CyrillicKOI8U", "Cyrillic (KOI8-U)", ["uk"], 0x80000A08, "koi8_u"),
    ("GreekWindows", "Greek (Windows)", ["el"], 13, "cp1253"),
    ("GreekISO", "Greek (ISO)", ["el"], 0x80000207, "iso8859_7"),
    ("GreekMac", "Greek (Mac)", ["el"], 0x80000006, "mac_greek"),
    ("GreekDOS", "Greek (DOS)", ["el"], 0x80000405, "cp737"),
    ("HebrewWindows", "Hebrew (Windows)", ["he"], 0x80000505, "cp1255"),
    ("HebrewISO", "Hebrew (ISO)", ["he"], 0x80000208, "iso8859_8"),
    ("HebrewDOS", "Hebrew (DOS)", ["he"], 0x80000417, "cp862"),
    ("TurkishWindows", "Windows CP1254", ["tr"], 14, "cp1254"),
    ("TurkishISO", "ISO Latin 5", ["tr"], 0x80000209, "iso8859_9"),
    ("SouthEuropeanISO", "ISO Latin 3", ["mt", "eo"], 0x80000203, "iso8859_3"),
    ("NorthEuropeanISO", "ISO Latin 4", ["et", "lv", "lt"], 0x80000204, "iso8859_4"),
]

LANGUAGE_NAMES = {"en": "English", "fr": "French", "de": "German", "es": "Spanish", "it": "Italian",
                  "pt": "Portuguese", "nl": "Dutch", "sv": "Swedish", "da": "Danish", "no": "Norwegian",
                  "fi": "Finnish", "is": "Icelandic", "pl": "Polish", "cs": "Czech", "sk": "Slovak",
                  "hu": "Hungarian", "sl": "Slovenian", "hr": "Croatian", "ro": "Romanian", "tr": "Turkish",
                  "mt": "Maltese", "eo": "Esperanto", "et": "Estonian", "lv": "Latvian", "lt": "Lithuanian",
                  "ru": "Russian", "uk": "Ukrainian", "bg": "Bulgarian", "sr": "Serbian", "el": "Greek",
                  "he": "Hebrew"}

# Control characters that no text holds, counted against every description (NUL never reaches a
# description: a text holding it counts as not read).
BAD_WEIGHT = 2.0
BAD = [chr(c) for c in range(1, 0x20) if chr(c) not in "\t\n\r\f"] + [chr(c) for c in range(0x7F, 0xA0)] + ["\ufffd"]


def character_shares(language):
    pairs = LETTERS[language].split()
    letters = {pairs[i]: float(pairs[i + 1]) for i in range(0, len(pairs), 2)}
    total = sum(letters.values())
    capitals = CAPITALS.get(language, DEFAULT_CAPITALS)
    shares = dict(COMMON)
    for letter, percent in letters.items():
        share = LETTER_SHARE * percent / total
        shares[letter] = shares.get(letter, 0.0) + share * (1.0 - capitals)
        upper = capital(letter, language)
        if capitals > 0 and len(upper) == 1 and upper != letter:
            shares[upper] = shares.get(upper, 0.0) + share * capitals
    return shares


def capital(letter, language):
    # Turkish writes the capital of i with a dot and that of the dotless ı without.
    if language == "tr" and letter in "iı":
        return "İ" if letter == "i" else "I"
    return letter.upper()


def encodable(character, codec):
    try:
        return len(codecs.encode(character, codec)) == 1
    except UnicodeEncodeError:
        return False


def weight(share):
    return SCALE * math.log(share / FLOOR_SHARE)


def write_description(file_name, title, language, number, codec):
    shares = character_shares(language)
    lines = [f"name: {LANGUAGE_NAMES[language]} ({title})", f"locale: {language}", f"nsstring: {number}",
             "goodfactor: 1.0", "badfactor: 1.0", "", "good:"]
    for character in sorted(shares):
        if shares[character] > FLOOR_SHARE and (ord(character) < 0x80 or encodable(character, codec)):
            lines.append(f"{character}\t{weight(shares[character]):.3f}")
    lines.append("bad:")
    for character in BAD:
        lines.append(f"{character}\t{BAD_WEIGHT:.1f}")
    path = f"{file_name}-{language}.encoding"
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(lines) + "\n")
    expected = sum(share * weight(share) for character, share in shares.items()
                   if share > FLOOR_SHARE and (ord(character) < 0x80 or encodable(character, codec)))
    return path, expected


def main():
    for file_name, *_ in ENCODINGS:
        for old in [f for f in os.listdir(".") if f.startswith(file_name + "-") or f == file_name + ".encoding"]:
            os.remove(old)
    lowest = None
    for file_name, title, languages, number, codec in ENCODINGS:
        for language in languages:
            path, expected = write_description(file_name, title, language, number, codec)
            if lowest is None or expected < lowest[1]:
                lowest = (path, expected)
    print(f"lowest expected score per character: {lowest[1]:.2f} ({lowest[0]})")


if __name__ == "__main__":
    main()
