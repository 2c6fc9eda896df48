#!/usr/bin/env python3
"""Writes the small PDFs the print preview tests read: a page whose trim box sits inside a
bleed, a one-page document, a three-page document and a damaged file. Run from this folder."""


def pdf(pages):
    """pages: list of (page dictionary extras, content stream) pairs."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for extras, content in pages:
        page_number = len(objects) + 1
        stream_number = page_number + 1
        kids.append(f"{page_number} 0 R")
        objects.append(f"<< /Type /Page /Parent 2 0 R {extras} /Contents {stream_number} 0 R >>")
        data = content.encode()
        objects.append(f"<< /Length {len(data)} >>\nstream\n{content}\nendstream")
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>"
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return bytes(out)


def filled(colour, rect):
    return f"{colour} rg {rect} re f"


# Red bleed over the whole sheet, a blue card inside the trim box.
bleed = ("/MediaBox [0 0 240 340] /TrimBox [20 20 220 320]",
         filled("1 0 0", "0 0 240 340") + "\n" + filled("0 0 1", "20 20 200 300"))
with open("bleed.pdf", "wb") as f:
    f.write(pdf([bleed]))
with open("one-page.pdf", "wb") as f:
    f.write(pdf([("/MediaBox [0 0 300 200]", filled("0 0.6 0", "0 0 300 200"))]))
with open("three-pages.pdf", "wb") as f:
    f.write(pdf([("/MediaBox [0 0 200 200]", filled(grey, "0 0 200 200")) for grey in ("0.2 0.2 0.2", "0.5 0.5 0.5", "0.8 0.8 0.8")]))
with open("damaged.pdf", "wb") as f:
    f.write(pdf([bleed])[:90])
