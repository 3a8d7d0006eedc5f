#!/usr/bin/env python3
"""Generates the two start-signal sounds, resources/sounds/beep.wav and horn.wav."""
# The WAV files are kept in the repository; run this only to remake them.
import math
import os
import struct
import sys

RATE = 44100
# Sample counts fixed by the resource sizes: 9658 data bytes mono, 308788 data bytes stereo.
BEEP_FRAMES = 9658 // 2
HORN_FRAMES = 308788 // 4


def wav_image(channels, frames):
    """RIFF WAVE, PCM 16 bit: header, a 16-byte "fmt " chunk and the "data" chunk."""
    block_align = channels * 2
    data = b"".join(frames)
    fmt = struct.pack("<HHIIHH", 1, channels, RATE, RATE * block_align, block_align, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def envelope(i, count, fade_in, fade_out):
    # Raised-cosine edges so the sound starts and stops without a click.
    if i < fade_in:
        return 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    if i >= count - fade_out:
        return 0.5 - 0.5 * math.cos(math.pi * (count - 1 - i) / fade_out)
    return 1.0


def clamp16(v):
    return max(-32768, min(32767, int(round(v))))


def beep_frames():
    fade = int(0.005 * RATE)
    out = []
    for i in range(BEEP_FRAMES):
        v = 0.6 * 32767 * envelope(i, BEEP_FRAMES, fade, fade) * math.sin(2 * math.pi * 1000 * i / RATE)
        out.append(struct.pack("<h", clamp16(v)))
    return out


def horn_frames():
    # An air horn: a low fundamental with a few strong harmonics, slightly clipped for the brassy edge.
    base = 233.0
    partials = [(1, 1.0), (2, 0.7), (3, 0.5), (4, 0.3), (5, 0.15)]
    norm = sum(a for _, a in partials)
    fade_in = int(0.015 * RATE)
    fade_out = int(0.040 * RATE)
    out = []
    for i in range(HORN_FRAMES):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * base * k * t + 0.3 * k) for k, a in partials) / norm
        s = math.tanh(1.6 * s) / math.tanh(1.6)
        v = 0.7 * 32767 * envelope(i, HORN_FRAMES, fade_in, fade_out) * s
        sample = struct.pack("<h", clamp16(v))
        out.append(sample + sample)
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, "resources", "sounds")
    os.makedirs(target, exist_ok=True)
    for name, channels, frames, size in (("beep.wav", 1, beep_frames(), 9702),
                                         ("horn.wav", 2, horn_frames(), 308832)):
        image = wav_image(channels, frames)
        if len(image) != size:
            sys.exit("%s: %d bytes instead of %d" % (name, len(image), size))
        with open(os.path.join(target, name), "wb") as f:
            f.write(image)
        print("%s: %d bytes, %.3f s" % (name, len(image), len(frames) / RATE))


if __name__ == "__main__":
    main()
