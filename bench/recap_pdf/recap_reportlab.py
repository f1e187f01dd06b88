"""Draws the recap pages described in a JSON file with ReportLab, the same
boxes, texts, fonts and logos as our renderer, and prints the median
processor time of a render in milliseconds and the size of the last file.

usage: recap_reportlab.py pages.json runs output.pdf
"""
import io
import json
import statistics
import sys
import time

from PIL import Image
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.lib.utils import ImageReader, simpleSplit
from reportlab.pdfgen import canvas

FONTS = "/usr/share/fonts/truetype/noto/"
pdfmetrics.registerFont(TTFont("NotoSans", FONTS + "NotoSans-Regular.ttf"))
pdfmetrics.registerFont(TTFont("NotoSans-Bold", FONTS + "NotoSans-Bold.ttf"))

PAGE_W, PAGE_H = 595, 842
X, W = 34, 527
DARK, GREY = 1 / 3, 0.5


def elide(text, font, size, width):
    if pdfmetrics.stringWidth(text, font, size) <= width:
        return text
    low, high = 0, len(text)
    while low < high:
        mid = (low + high + 1) // 2
        if pdfmetrics.stringWidth(text[:mid] + "\u2026", font, size) <= width:
            low = mid
        else:
            high = mid - 1
    return text[:low] + "\u2026"


def line(c, text, x, y, w, h, font, size, grey, centred=False):
    """One line at the top of the box (x, y, w, h), y up, cut at its end."""
    text = elide(text, font, size, w)
    baseline = y + h - pdfmetrics.getAscent(font, size)
    c.setFillGray(grey)
    c.setFont(font, size)
    if centred:
        c.drawCentredString(x + w / 2, baseline, text)
    else:
        c.drawString(x, baseline, text)


def light(image):
    """Light on a see-through ground, sampled on about 40 x 40 pixels."""
    rgba = image.convert("RGBA")
    w, h = rgba.size
    sx, sy = (1 if w < 40 else w // 40), (1 if h < 40 else h // 40)
    pixels = rgba.load()
    counted, total, see_through = 0, 0.0, False
    for y in range(0, h, sy):
        for x in range(0, w, sx):
            r, g, b, a = pixels[x, y]
            see_through = see_through or a < 255
            if a > 0.3 * 255:
                counted += 1
                total += (0.299 * r + 0.587 * g + 0.114 * b) / 255
    return see_through and counted > 0 and total / counted > 0.75


def logo(path):
    if not path:
        return None
    image = Image.open(path)
    image.load()
    if light(image):
        alpha = image.convert("RGBA").getchannel("A")
        image = Image.new("RGBA", image.size, (0, 0, 0, 0))
        image.putalpha(alpha)
    return ImageReader(image), image.size


def draw_logo(c, prepared, right, x, y, w, h):
    if not prepared:
        return
    reader, (iw, ih) = prepared
    scale = min(h / ih, w / iw)
    dw, dh = iw * scale, ih * scale
    left = x + w - dw if right else x
    c.drawImage(reader, left, y + h / 2 - dh / 2, dw, dh, mask="auto")


def notes(c, text, x, y, w, h):
    size, leading = 10, 13.62
    c.setFillGray(DARK)
    c.setFont("NotoSans", size)
    top = 0
    for paragraph in text.split("\n"):
        for part in simpleSplit(paragraph, "NotoSans", size, w) or [""]:
            if top + leading > h:
                return
            c.drawString(x, y + h - top - pdfmetrics.getAscent("NotoSans", size), part)
            top += leading


def card(c, texts, y):
    c.setFillGray(0.965)
    c.setStrokeGray(0.82)
    c.setLineWidth(1)
    c.roundRect(X, y - 292, W, 300, 10, stroke=1, fill=1)
    line(c, texts["title"], X + 16, y - 26, W - 32, 30, "NotoSans-Bold", 19, 0)
    line(c, texts["subtitle"], X + 16, y - 50, W - 32, 18, "NotoSans", 11, DARK)
    column = W / 2 - 28
    for k, text in enumerate(texts["left"]):
        line(c, text, X + 16, y - 80 - 25 * k, column, 20, "NotoSans", 11.5, 0)
    for k, text in enumerate(texts["right"]):
        line(c, text, X + W / 2 + 6, y - 80 - 25 * k, column, 20, "NotoSans", 11.5, 0)
    if texts["notes"]:
        notes(c, texts["notes"], X + 16, y - 284, W - 32, 69)


def render(document):
    out = io.BytesIO()
    c = canvas.Canvas(out, pagesize=(PAGE_W, PAGE_H), pageCompression=1)
    festival = logo(document["festivalLogo"])
    operator = logo(document["operatorLogo"])
    for page in document["pages"]:
        c.setFillGray(1)
        c.rect(0, 0, PAGE_W, PAGE_H, stroke=0, fill=1)
        draw_logo(c, festival, False, X, 750, 200, 60)
        draw_logo(c, operator, True, X + W - 200, 750, 200, 60)
        c.setFillGray(0.82)
        c.rect(X, 720, W, 1, stroke=0, fill=1)
        y = 695
        for texts in page["cards"]:
            card(c, texts, y)
            y -= 334
        line(c, page["footer"], X, 18, W, 18, "NotoSans", 9, GREY, centred=True)
        c.showPage()
    c.save()
    return out.getvalue()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        document = json.load(f)
    runs = int(sys.argv[2])
    times, data = [], b""
    for _ in range(runs):
        start = time.process_time()
        data = render(document)
        times.append((time.process_time() - start) * 1000)
    with open(sys.argv[3], "wb") as f:
        f.write(data)
    print(statistics.median(times), len(data))


main()
