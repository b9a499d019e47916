#!/usr/bin/python3
"""Synthesises every song and sound of Vellora into assets/media/.

    /usr/bin/python3 tools/make_audio.py [--out DIR] [--check] [--keep-wav]

Songs are loops: every voice, echo and reverb tail is rendered on a circular
buffer exactly one loop long, so the end of the loop runs straight into its
start. They are encoded with lame as 44.1 kHz, 48 kbit/s, mono MP3; the
LAME tag records the encoder delay and padding, so a gapless decoder (mpg123
and libmpg123 by default) gives back exactly the samples that were
synthesised, and the loop repeats without a gap.

Sounds are short effects with a short fade at each end, encoded the same
way at 64 kbit/s (a higher rate than the songs: clicks and snaps are all
attack, which a lower rate smears). The LAME tag keeps their length exact to
the sample, so an effect lasts as long as it was synthesised; the game
decodes each one once, when it loads.

--check decodes each song with mpg123 and prints the levels and the sample
step across the loop seam next to the largest step inside the loop; each
effect is decoded too and must keep its length and its headroom.

Everything is seeded, so two runs write the same files.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
TAU = 2.0 * np.pi
NYQUIST_GUARD = 15000.0     # partials above this are left out

SONG_RMS_DBFS = -19.6       # songs sit under the effects
SONG_PEAK_DBFS = -3.0       # before encoding; mp3 overshoot stays below -1

SOUND_KBPS = 64

SONGS = {
    "gameover": "zadudivo_awards_44k_48kbps_mono.mp3",
    "ingame": "zadudivo_ingame_44k_48kbps_mono.mp3",
    "title": "zadudivo_title_44k_48kbps_mono.mp3",
}

SOUNDS = {
    "click": "menuclick_44k_64kbps_mono.mp3",
    "applause": "applause_44k_64kbps_mono.mp3",
    "tahdah": "tahdah_44k_64kbps_mono.mp3",
    "camera": "camera_44k_64kbps_mono.mp3",
    "jump": "jump_44k_64kbps_mono.mp3",
    "badmove": "badmove_44k_64kbps_mono.mp3",
    "question": "question_44k_64kbps_mono.mp3",
    "victory": "victory_44k_64kbps_mono.mp3",
}


def db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


def undb(d):
    return 10.0 ** (d / 20.0)


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


# ---------------------------------------------------------------- envelopes

def smooth_step(n):
    """Raised-cosine ramp from 0 to 1 over n samples."""
    if n <= 0:
        return np.ones(0)
    return 0.5 - 0.5 * np.cos(np.pi * (np.arange(n) + 0.5) / n)


def envelope(n, hold, attack, release, decay=None, sustain=1.0):
    """Attack, optional exponential decay to a sustain level, hold, release.

    n is the full length in samples; the release starts at `hold` seconds
    and falls to zero with a raised cosine, so every note ends silently.
    """
    t = np.arange(n) / SR
    env = np.ones(n)
    a = int(attack * SR)
    if a > 0:
        env[:min(a, n)] = smooth_step(a)[:min(a, n)]
    if decay:
        after = np.clip(t - attack, 0.0, None)
        env *= sustain + (1.0 - sustain) * np.exp(-after / decay)
    h = int(hold * SR)
    r = n - h
    if r > 0:
        env[h:] *= smooth_step(r)[::-1]
    return env


# -------------------------------------------------------------- instruments

def partials(f, t, ratios, amps, decays, rng=None):
    out = np.zeros_like(t)
    for ratio, amp, dec in zip(ratios, amps, decays):
        fr = f * ratio
        if fr >= NYQUIST_GUARD:
            continue
        ph = rng.uniform(0, TAU) if rng is not None else 0.0
        part = amp * np.sin(TAU * fr * t + ph)
        if dec:
            part *= np.exp(-t / dec)
        out += part
    return out


def epiano(f, dur, rng, bright=1.0):
    """Soft FM electric piano: a 1:1 pair whose index dies away, plus a tine."""
    rel = 0.35
    n = int((dur + rel) * SR)
    t = np.arange(n) / SR
    index = bright * (1.6 * np.exp(-t / 0.18) + 0.25)
    body = np.sin(TAU * f * t + index * np.sin(TAU * f * t))
    tine = 0.0
    if 14 * f < NYQUIST_GUARD:
        tine = 0.10 * bright * np.sin(TAU * 14 * f * t) * np.exp(-t / 0.025)
    decay = 1.6 * (261.0 / f) ** 0.4
    env = envelope(n, dur, 0.004, rel, decay=decay, sustain=0.0)
    return (body + tine) * env


def pad(f, dur, rng, bright=1.0):
    """Warm pad: three gently detuned additive voices with a slow swell."""
    att, rel = 0.9, 1.4
    n = int((dur + rel) * SR)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for cents in (-6.0, 0.0, 6.0):
        fv = f * 2.0 ** (cents / 1200.0)
        for k in range(1, 12):
            fk = fv * k
            if fk > 6000:
                break
            amp = (1.0 / k ** 1.3) * np.exp(-fk / (1800.0 * bright))
            out += amp * np.sin(TAU * fk * t + rng.uniform(0, TAU))
    env = envelope(n, dur, att, rel)
    return out * env / 3.0


def bass(f, dur, rng):
    rel = 0.18
    n = int((dur + rel) * SR)
    t = np.arange(n) / SR
    tone = (np.sin(TAU * f * t) + 0.35 * np.sin(TAU * 2 * f * t)
            + 0.12 * np.sin(TAU * 3 * f * t))
    env = envelope(n, dur, 0.012, rel, decay=0.5, sustain=0.7)
    return tone * env


def mallet(f, dur, rng):
    """Marimba-like bar: fundamental with the bar's high overtones."""
    rel = 0.12
    ring = max(dur, 0.5)
    n = int((ring + rel) * SR)
    t = np.arange(n) / SR
    d = 0.45 * (400.0 / f) ** 0.5
    tone = partials(f, t, [1.0, 3.93, 9.2], [1.0, 0.22, 0.05],
                    [d, d * 0.18, d * 0.06])
    return tone * envelope(n, ring, 0.002, rel)


def bell(f, dur, rng, ring=2.2):
    """Struck bell: inharmonic partials, the high ones dying first."""
    n = int(ring * SR)
    t = np.arange(n) / SR
    tone = partials(f, t, [1.0, 2.0, 2.76, 4.07, 5.4],
                    [1.0, 0.45, 0.32, 0.14, 0.08],
                    [ring * 0.42, ring * 0.25, ring * 0.16, ring * 0.08,
                     ring * 0.05], rng)
    return tone * envelope(n, ring - 0.08, 0.002, 0.08)


def brass(f, dur, rng, bright=1.0):
    """FM brass: the index follows the envelope, so louder is brighter."""
    rel = 0.16
    n = int((dur + rel) * SR)
    t = np.arange(n) / SR
    env = envelope(n, dur, 0.035, rel, decay=0.35, sustain=0.75)
    vib = 1.0 + 0.004 * np.sin(TAU * 5.2 * t) * np.clip((t - 0.2) * 3, 0, 1)
    phase = TAU * f * np.cumsum(vib) / SR
    index = bright * (0.4 + 2.2 * env)
    return np.sin(phase + index * np.sin(phase)) * env


def flute(f, dur, rng):
    """Breathy sine lead with a late vibrato."""
    att, rel = 0.06, 0.22
    n = int((dur + rel) * SR)
    t = np.arange(n) / SR
    vib = 1.0 + 0.005 * np.sin(TAU * 5.0 * t) * np.clip((t - 0.25) * 2, 0, 1)
    phase = TAU * f * np.cumsum(vib) / SR
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase) + 0.05 * np.sin(3 * phase)
    breath = band_noise(n, 2500, 1800, rng) * 0.05
    return (tone + breath) * envelope(n, dur, att, rel)


def band_noise(n, centre, width, rng):
    """White noise shaped to a Gaussian band in the frequency domain."""
    spec = np.fft.rfft(rng.standard_normal(n))
    fr = np.fft.rfftfreq(n, 1.0 / SR)
    spec *= np.exp(-0.5 * ((fr - centre) / width) ** 2)
    out = np.fft.irfft(spec, n)
    return out / (np.std(out) + 1e-12)


def shaker(f, dur, rng):
    n = int(0.09 * SR)
    t = np.arange(n) / SR
    env = smooth_step(int(0.006 * SR))
    env = np.concatenate([env, np.ones(n - len(env))]) * np.exp(-t / 0.028)
    env *= envelope(n, 0.07, 0.0, 0.02)
    return band_noise(n, 7500, 2200, rng) * env


def soft_kick(f, dur, rng):
    n = int(0.22 * SR)
    t = np.arange(n) / SR
    freq = 48.0 + 70.0 * np.exp(-t / 0.03)
    phase = TAU * np.cumsum(freq) / SR
    return np.sin(phase) * envelope(n, 0.16, 0.003, 0.06, decay=0.07, sustain=0.0)


# --------------------------------------------------------------- the loop

class Loop:
    """A circular buffer one loop long; notes wrap round the end."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.n = int(round(bars * beats_per_bar * self.beat * SR))
        self.bar = beats_per_bar * self.beat
        self.buses = {}

    def add(self, bus, at_beats, signal, gain=1.0):
        buf = self.buses.setdefault(bus, np.zeros(self.n))
        start = int(round(at_beats * self.beat * SR))
        idx = (start + np.arange(len(signal))) % self.n
        np.add.at(buf, idx, gain * signal)

    def note(self, bus, instrument, midi, at, length, gain, rng, **kw):
        sig = instrument(hz(midi), length * self.beat, rng, **kw)
        self.add(bus, at, sig, gain)

    def seconds(self):
        return self.n / SR


def circular_filter(x, lo=None, hi=None, tilt_db_per_oct=0.0):
    """Zero-phase band limit on a periodic signal (done in one FFT)."""
    n = len(x)
    spec = np.fft.rfft(x)
    fr = np.fft.rfftfreq(n, 1.0 / SR)
    gain = np.ones_like(fr)
    if hi:
        gain *= 1.0 / np.sqrt(1.0 + (fr / hi) ** 8)
    if lo:
        safe = np.maximum(fr, 1e-3)
        gain *= 1.0 / np.sqrt(1.0 + (lo / safe) ** 4)
    if tilt_db_per_oct:
        octs = np.log2(np.maximum(fr, 20.0) / 1000.0)
        gain *= undb(tilt_db_per_oct * octs)
    return np.fft.irfft(spec * gain, n)


def reverb_ir(seconds, rt60, rng, damp=3500.0, predelay=0.018):
    """A room: sparse early reflections, then a dense tail that darkens."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    tau = rt60 / 6.9
    bright = rng.standard_normal(n) * np.exp(-t / (tau * 0.45))
    dark = rng.standard_normal(n) * np.exp(-t / tau)
    spec = np.fft.rfft(dark)
    fr = np.fft.rfftfreq(n, 1.0 / SR)
    dark = np.fft.irfft(spec / np.sqrt(1.0 + (fr / damp) ** 2), n)
    spec = np.fft.rfft(bright)
    bright = np.fft.irfft(spec / np.sqrt(1.0 + (fr / (damp * 2.5)) ** 4), n)
    ir = 0.6 * dark / np.std(dark) + 0.4 * bright / np.std(bright)
    ir *= np.exp(-t / tau)
    ir *= smooth_step(n)[::-1] ** 0.2
    pre = int(predelay * SR)
    ir = np.concatenate([np.zeros(pre), ir])[:n]
    ir[:pre + int(0.004 * SR)] = 0.0
    energy = np.sqrt(np.sum(ir ** 2))
    for delay, amp in ((0.011, 0.5), (0.019, 0.35), (0.027, 0.3), (0.041, 0.22)):
        ir[int(delay * SR)] += amp * energy / 8
    return ir / np.sqrt(np.sum(ir ** 2))


def circular_convolve(x, ir):
    n = len(x)
    assert len(ir) < n
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, n), n)


def circular_echo(x, delay_s, feedback, taps=5, damp=3000.0):
    out = np.zeros_like(x)
    d = int(round(delay_s * SR))
    echo = x.copy()
    for k in range(1, taps + 1):
        echo = circular_filter(echo, hi=damp)
        out += feedback ** k * np.roll(echo, k * d)
    return out


def mix_loop(loop, gains, rng, wet=0.25, rt60=2.0, echo_bus=None,
             echo=(1.0, 0.33)):
    """Sum the buses, echo one of them, add the room, set the level.

    echo is (delay in beats, feedback). Everything is circular, so the mix
    stays exactly periodic over the loop.
    """
    dry = np.zeros(loop.n)
    for bus, g in gains.items():
        if bus in loop.buses:
            dry += g * loop.buses[bus]
    if echo_bus and echo_bus in loop.buses:
        dry += gains[echo_bus] * circular_echo(loop.buses[echo_bus],
                                               echo[0] * loop.beat, echo[1])
    ir = reverb_ir(min(rt60 * 1.3, loop.seconds() * 0.9), rt60, rng)
    dry_for_verb = dry.copy()
    if "drums" in loop.buses:
        dry_for_verb -= 0.7 * gains.get("drums", 0) * loop.buses["drums"]
    wet_sig = circular_convolve(circular_filter(dry_for_verb, lo=180), ir)
    out = dry * (1.0 - wet * 0.5) + wet * wet_sig * (rms(dry) / (rms(wet_sig) + 1e-12))
    out = circular_filter(out, lo=32, hi=9500)
    out -= np.mean(out)
    gain = undb(SONG_RMS_DBFS) / rms(out)
    out *= gain
    peak = np.max(np.abs(out))
    if peak > undb(SONG_PEAK_DBFS):
        # A gentle periodic soft knee over the few loud moments.
        lim = undb(SONG_PEAK_DBFS)
        knee = lim * 0.7
        over = np.abs(out) > knee
        y = out.copy()
        y[over] = np.sign(out[over]) * (knee + (lim - knee) * np.tanh(
            (np.abs(out[over]) - knee) / (lim - knee)))
        out = y
    return out


# ------------------------------------------------------------------ songs

def chords_by_bar(names):
    """Pad voicings and bass roots for each bar, as midi numbers."""
    voicing = {
        "Fmaj7": ([53, 57, 60, 64], 41), "Dm7": ([50, 53, 57, 60], 38),
        "Bbmaj7": ([53, 57, 58, 62], 34), "C": ([52, 55, 60, 64], 36),
        "Csus4": ([53, 55, 60, 65], 36), "Am7": ([52, 55, 57, 60], 33),
        "Gm7": ([53, 55, 58, 62], 43), "F/A": ([53, 57, 60, 65], 33),
        "G": ([55, 59, 62, 67], 43), "Em7": ([52, 55, 59, 62], 40),
        "Cmaj7": ([52, 55, 59, 60], 36), "D": ([54, 57, 62, 66], 38),
        "Dsus4": ([55, 57, 62, 67], 38), "Bm7": ([54, 57, 59, 62], 35),
        "G/B": ([55, 59, 62, 67], 35), "Am": ([52, 57, 60, 64], 33),
        "F": ([53, 57, 60, 65], 41), "G7": ([53, 55, 59, 62], 43),
        "Cadd9": ([55, 60, 62, 64], 36),
    }
    return [voicing[n] for n in names]


def title_song():
    """Calm title theme in F, 80 bpm, sixteen bars."""
    rng = np.random.default_rng(1101)
    loop = Loop(bpm=80, bars=16)
    prog = ["Fmaj7", "Dm7", "Bbmaj7", "Csus4",
            "Fmaj7", "Am7", "Bbmaj7", "Gm7",
            "Dm7", "Am7", "Bbmaj7", "F/A",
            "Gm7", "Am7", "Bbmaj7", "Csus4"]
    bars = chords_by_bar(prog)
    for b, (notes, root) in enumerate(bars):
        at = b * 4
        for m in notes:
            loop.note("pad", pad, m, at, 4.0, 0.22, rng)
        # Bass: root on one, a soft fifth or octave on three.
        loop.note("bass", bass, root, at, 2.6, 0.55, rng)
        loop.note("bass", bass, root + (7 if b % 2 == 0 else 12), at + 2.5,
                  1.3, 0.38, rng)
        # Broken chord on the piano, quiet, in eighths.
        arp = [notes[0] + 12, notes[2] + 12, notes[1] + 12, notes[3] + 12,
               notes[2] + 12, notes[1] + 24, notes[3] + 12, notes[2] + 12]
        for i, m in enumerate(arp):
            accent = 1.0 if i % 2 == 0 else 0.7
            loop.note("arp", epiano, m, at + 0.5 * i, 0.45, 0.16 * accent,
                      rng, bright=0.6)
    # bar 16 carries a Csus4 resolving to C on beat three
    for m in [52, 55, 60, 64]:
        loop.note("pad", pad, m, 15 * 4 + 2, 2.0, 0.12, rng)

    melody = [
        # (bar, beat, beats, midi)
        (0, 0, 1.5, 69), (0, 1.5, 0.5, 72), (0, 2, 2, 76),
        (1, 0, 1, 74), (1, 1, 1, 72), (1, 2, 2, 69),
        (2, 0, 1.5, 70), (2, 1.5, 0.5, 74), (2, 2, 1.5, 77), (2, 3.5, 0.5, 76),
        (3, 0, 1, 74), (3, 1, 3, 72),
        (4, 0, 1, 69), (4, 1, 1, 72), (4, 2, 1.5, 77), (4, 3.5, 0.5, 76),
        (5, 0, 1.5, 76), (5, 1.5, 0.5, 74), (5, 2, 2, 72),
        (6, 0, 1, 74), (6, 1, 1, 77), (6, 2, 1, 81), (6, 3, 1, 79),
        (7, 0, 1, 77), (7, 1, 1, 74), (7, 2, 2, 72),
        (8, 0, 2, 77), (8, 2, 1, 76), (8, 3, 1, 74),
        (9, 0, 1.5, 72), (9, 1.5, 0.5, 76), (9, 2, 2, 69),
        (10, 0, 1, 70), (10, 1, 1, 74), (10, 2, 1, 77), (10, 3, 1, 81),
        (11, 0, 1.5, 79), (11, 1.5, 0.5, 77), (11, 2, 2, 72),
        (12, 0, 1, 70), (12, 1, 1, 74), (12, 2, 2, 77),
        (13, 0, 1, 76), (13, 1, 1, 79), (13, 2, 2, 72),
        (14, 0, 1.5, 74), (14, 1.5, 0.5, 72), (14, 2, 2, 74),
        (15, 0, 2, 72), (15, 2, 1, 70), (15, 3, 1, 67),
    ]
    for bar, beat, beats, m in melody:
        loop.note("lead", epiano, m, bar * 4 + beat, beats * 0.95, 0.42, rng,
                  bright=0.9)
        loop.note("lead", bell, m + 12, bar * 4 + beat, beats, 0.05, rng,
                  ring=1.6)
    gains = {"pad": 1.0, "bass": 0.45, "arp": 1.3, "lead": 1.1}
    return loop, mix_loop(loop, gains, rng, wet=0.42, rt60=2.6,
                          echo_bus="lead", echo=(1.0, 0.28))


def ingame_song():
    """Light in-game loop in G, 100 bpm, sixteen bars of mallets."""
    rng = np.random.default_rng(2202)
    loop = Loop(bpm=100, bars=16)
    prog = ["G", "Em7", "Cmaj7", "Dsus4", "G", "Bm7", "Cmaj7", "D",
            "Em7", "Cmaj7", "G/B", "Am", "Cmaj7", "D", "G", "Dsus4"]
    bars = chords_by_bar(prog)
    # A lilting 3+3+2 mallet figure over each chord.
    figure = [(0.0, 0), (0.5, 2), (1.0, 1), (1.5, 3), (2.0, 2), (2.5, 1),
              (3.0, 3), (3.5, 2)]
    for b, (notes, root) in enumerate(bars):
        at = b * 4
        for m in notes[1:]:
            loop.note("pad", pad, m, at, 4.0, 0.10, rng, bright=0.7)
        for beat, i in figure:
            accent = 1.0 if beat in (0.0, 1.5, 3.0) else 0.6
            loop.note("mallet", mallet, notes[i] + 12, at + beat, 0.4,
                      0.30 * accent, rng)
        loop.note("bass", bass, root, at, 1.3, 0.55, rng)
        loop.note("bass", bass, root, at + 1.5, 0.9, 0.4, rng)
        loop.note("bass", bass, root + 7, at + 3.0, 0.8, 0.38, rng)
        for beat in range(4):
            if beat % 2 == 0:
                loop.add("drums", at + beat, soft_kick(0, 0, rng), 0.35)
            loop.add("drums", at + beat + 0.5, shaker(0, 0, rng), 0.05)
            loop.add("drums", at + beat, shaker(0, 0, rng), 0.025)
    # A simple whistle tune over the second half only.
    tune = [
        (8, 0, 1.5, 71), (8, 1.5, 0.5, 74), (8, 2, 2, 79),
        (9, 0, 1, 76), (9, 1, 1, 74), (9, 2, 2, 71),
        (10, 0, 1, 74), (10, 1, 1, 71), (10, 2, 1, 67), (10, 3, 1, 71),
        (11, 0, 3, 72),
        (12, 0, 1, 71), (12, 1, 1, 72), (12, 2, 2, 76),
        (13, 0, 1.5, 74), (13, 1.5, 0.5, 72), (13, 2, 2, 69),
        (14, 0, 1, 71), (14, 1, 1, 74), (14, 2, 2, 67),
        (15, 0, 2, 69),
    ]
    for bar, beat, beats, m in tune:
        loop.note("lead", flute, m, bar * 4 + beat, beats * 0.92, 0.13, rng)
    gains = {"pad": 1.0, "mallet": 1.2, "bass": 0.4, "drums": 0.8, "lead": 1.0}
    return loop, mix_loop(loop, gains, rng, wet=0.3, rt60=1.8,
                          echo_bus="lead", echo=(4.0 / 3.0, 0.25))


def awards_song():
    """Short bright awards loop in C, 144 bpm, eight bars."""
    rng = np.random.default_rng(3303)
    loop = Loop(bpm=144, bars=8)
    prog = ["C", "F", "G", "Cadd9", "Am", "F", "G", "G7"]
    bars = chords_by_bar(prog)
    for b, (notes, root) in enumerate(bars):
        at = b * 4
        # Brass stabs on one and the and of two.
        for m in notes:
            loop.note("stab", brass, m + 12, at, 0.9, 0.09, rng, bright=0.8)
            loop.note("stab", brass, m + 12, at + 1.5, 0.4, 0.06, rng,
                      bright=0.6)
        # Bouncing octave bass.
        for i in range(4):
            loop.note("bass", bass, root + (12 if i % 2 else 0), at + i, 0.45,
                      0.5, rng)
        for beat in range(4):
            loop.add("drums", at + beat, soft_kick(0, 0, rng), 0.3)
            loop.add("drums", at + beat + 0.5, shaker(0, 0, rng), 0.06)
            loop.add("drums", at + beat + 0.25, shaker(0, 0, rng), 0.02)
            loop.add("drums", at + beat + 0.75, shaker(0, 0, rng), 0.02)
    melody = [
        (0, 0, 1, 76), (0, 1, 1, 79), (0, 2, 1, 84), (0, 3, 1, 79),
        (1, 0, 1.5, 81), (1, 1.5, 0.5, 79), (1, 2, 1, 77), (1, 3, 1, 81),
        (2, 0, 1, 79), (2, 1, 1, 83), (2, 2, 2, 86),
        (3, 0, 1, 84), (3, 1, 1, 79), (3, 2, 2, 76),
        (4, 0, 1, 76), (4, 1, 1, 81), (4, 2, 1, 84), (4, 3, 1, 81),
        (5, 0, 1, 77), (5, 1, 1, 81), (5, 2, 1.5, 84), (5, 3.5, 0.5, 81),
        (6, 0, 1, 83), (6, 1, 1, 86), (6, 2, 1, 83), (6, 3, 1, 79),
        (7, 0, 1, 77), (7, 1, 1, 74), (7, 2, 1, 71), (7, 3, 1, 74),
    ]
    for bar, beat, beats, m in melody:
        loop.note("lead", bell, m, bar * 4 + beat, beats, 0.30, rng, ring=1.2)
        loop.note("lead", epiano, m - 12, bar * 4 + beat, beats * 0.8, 0.18,
                  rng, bright=0.8)
    gains = {"stab": 1.0, "bass": 0.55, "drums": 0.8, "lead": 1.0}
    return loop, mix_loop(loop, gains, rng, wet=0.28, rt60=1.5,
                          echo_bus="lead", echo=(1.0, 0.2))


# ----------------------------------------------------------------- sounds

PEAK_CAP_DBFS = -1.5


def loudness(x, win_s=0.1):
    """RMS of the loudest 100 ms: how loud a short effect seems."""
    win = min(int(win_s * SR), len(x))
    c = np.concatenate([[0.0], np.cumsum(np.square(x))])
    return float(np.sqrt(np.max(c[win:] - c[:-win]) / win))


def finish_sound(x, loud_dbfs, fade_ms=12.0, fade_in_ms=0.6):
    """Trim trailing silence, fade both ends, bring to a loudness.

    The gain is the one that gives the loudest 100 ms the wanted level,
    unless that would push the peak over PEAK_CAP_DBFS.
    """
    x = x - np.mean(x)
    thresh = np.max(np.abs(x)) * undb(-60)
    last = np.nonzero(np.abs(x) > thresh)[0][-1]
    x = x[:last + int(0.005 * SR)]
    fi = int(fade_in_ms / 1000 * SR)
    if fi:
        x[:fi] *= smooth_step(fi)
    fo = int(fade_ms / 1000 * SR)
    x[-fo:] *= smooth_step(fo)[::-1]
    x[-1] = 0.0
    gain = min(undb(loud_dbfs) / loudness(x),
               undb(PEAK_CAP_DBFS) / np.max(np.abs(x)))
    return x * gain


def room(x, rng, wet=0.18, rt60=0.5, tail=0.6):
    ir = reverb_ir(rt60 * 1.2, rt60, rng, damp=4000.0, predelay=0.006)
    y = np.concatenate([x, np.zeros(int(tail * SR))])
    w = np.convolve(y, ir)[:len(y)]
    return y + wet * w * (rms(y) / (rms(w) + 1e-12))


def snd_click(rng):
    n = int(0.05 * SR)
    t = np.arange(n) / SR
    tick = np.sin(TAU * 1900 * t) * np.exp(-t / 0.006)
    body = 0.6 * np.sin(TAU * 950 * t) * np.exp(-t / 0.012)
    grit = 0.25 * band_noise(n, 4000, 1500, rng) * np.exp(-t / 0.002)
    return finish_sound(room(tick + body + grit, rng, 0.08, 0.2, 0.05), -17.0,
                        fade_ms=6)


def snd_jump(rng):
    """A springy hop: a quick upward glide with a rounded tone."""
    n = int(0.2 * SR)
    t = np.arange(n) / SR
    freq = 330 + 560 * (1 - np.exp(-t / 0.045))
    phase = TAU * np.cumsum(freq) / SR
    tone = np.sin(phase) + 0.25 * np.sin(2 * phase) + 0.08 * np.sin(3 * phase)
    env = envelope(n, 0.13, 0.003, 0.07, decay=0.07, sustain=0.15)
    tap = 0.3 * np.sin(TAU * 180 * t) * np.exp(-t / 0.015)
    return finish_sound(room(tone * env + tap, rng, 0.12, 0.3, 0.15), -14.0)


def snd_badmove(rng):
    """Soft low buzz, two short pulses falling a semitone."""
    out = np.zeros(int(0.42 * SR))
    for start, f in ((0.0, 207.7), (0.17, 196.0)):
        n = int(0.2 * SR)
        t = np.arange(n) / SR
        # A band-limited buzz: odd-and-even harmonics rolled off early.
        tone = np.zeros(n)
        for k in range(1, 16):
            tone += np.sin(TAU * k * f * t) / k * np.exp(-k * f / 1300.0)
        tremolo = 1.0 - 0.25 * (0.5 + 0.5 * np.cos(TAU * 28 * t))
        env = envelope(n, 0.14, 0.012, 0.06)
        s = int(start * SR)
        out[s:s + n] += tone * env * tremolo
    return finish_sound(room(out, rng, 0.1, 0.3, 0.12), -16.0)


def snd_question(rng):
    """A rising two-note query, the second note leaning upward."""
    out = np.zeros(int(0.5 * SR))
    for start, m, dur, bend in ((0.0, 76, 0.11, 0.0), (0.12, 81, 0.26, 0.6)):
        n = int((dur + 0.12) * SR)
        t = np.arange(n) / SR
        semis = m + bend * np.clip(t / dur, 0, 1)
        freq = 440.0 * 2 ** ((semis - 69) / 12)
        phase = TAU * np.cumsum(freq) / SR
        tone = np.sin(phase + 0.6 * np.exp(-t / 0.05) * np.sin(phase))
        tone += 0.1 * np.sin(2 * phase)
        env = envelope(n, dur, 0.006, 0.12, decay=0.25, sustain=0.5)
        s = int(start * SR)
        out[s:s + n] += tone * env
    return finish_sound(room(out, rng, 0.2, 0.5, 0.35), -14.0)


def snd_applause(rng):
    """A crowd: many people clapping at their own pace, swelling and fading."""
    length = 3.6
    n = int(length * SR)
    out = np.zeros(n + SR)
    people = 28
    for p in range(people):
        rate = rng.uniform(3.2, 5.5)          # claps per second
        centre = rng.uniform(1200, 2600)       # each pair of hands differs
        level = rng.uniform(0.5, 1.0)
        start = rng.uniform(0.0, 0.35)
        stop = rng.uniform(2.3, 3.3)
        clap = band_noise(int(0.03 * SR), centre, centre * 0.6, rng)
        tc = np.arange(len(clap)) / SR
        clap *= np.exp(-tc / 0.006) * smooth_step(len(clap))[::-1]
        clap[:int(0.0008 * SR)] *= smooth_step(int(0.0008 * SR))
        t = start
        while t < stop:
            s = int(t * SR)
            fade = min(1.0, (stop - t) / 0.9)
            out[s:s + len(clap)] += level * fade * clap * rng.uniform(0.7, 1.0)
            t += (1.0 / rate) * rng.uniform(0.85, 1.15)
    out = out[:n]
    # Swell in over the first half second.
    out[:int(0.5 * SR)] *= smooth_step(int(0.5 * SR)) ** 0.5
    out = circular_filter(out, lo=300, hi=8000)
    return finish_sound(room(out, rng, 0.35, 0.9, 0.8), -16.0, fade_ms=60)


def snd_tahdah(rng):
    """Fanfare: a short pickup, then a full major chord that blooms."""
    out = np.zeros(int(2.4 * SR))

    def put(sig, at, gain):
        s = int(at * SR)
        out[s:s + len(sig)] += gain * sig[:len(out) - s]

    for m in (67, 72):        # "ta": a quick pickup on G and C
        put(brass(hz(m), 0.11, rng, bright=0.9), 0.0, 0.45)
        put(brass(hz(m - 12), 0.11, rng, bright=0.7), 0.0, 0.3)
    for m in (60, 64, 67, 72, 76):     # "dah"
        put(brass(hz(m), 1.1, rng, bright=1.0), 0.16, 0.34)
    put(brass(hz(48), 1.1, rng, bright=0.6), 0.16, 0.4)
    for m in (84, 88, 91):
        put(bell(hz(m), 0, rng, ring=1.4), 0.16, 0.06)
    return finish_sound(room(out, rng, 0.3, 1.2, 0.9), -13.0, fade_ms=40)


def snd_camera(rng):
    """Shutter: a sharp opening snap, a short whirr, the closing clack."""
    out = np.zeros(int(0.32 * SR))

    def snap(at, pitch, level, decay):
        n = int(0.05 * SR)
        t = np.arange(n) / SR
        s = band_noise(n, pitch, pitch * 0.5, rng) * np.exp(-t / decay)
        s += 0.6 * np.sin(TAU * pitch * 0.37 * t) * np.exp(-t / (decay * 2))
        i = int(at * SR)
        out[i:i + n] += level * s

    snap(0.0, 3800, 1.0, 0.004)
    snap(0.008, 1600, 0.5, 0.008)
    n = int(0.07 * SR)
    t = np.arange(n) / SR
    whirr = band_noise(n, 2400, 600, rng) * (0.5 + 0.5 * np.sin(TAU * 180 * t))
    whirr *= smooth_step(n) ** 0.5 * 0.12
    i = int(0.03 * SR)
    out[i:i + n] += whirr
    snap(0.11, 2600, 0.8, 0.005)
    snap(0.118, 1100, 0.55, 0.01)
    return finish_sound(room(out, rng, 0.1, 0.25, 0.1), -16.0, fade_ms=15)


def snd_victory(rng):
    """Victory chime: a rising arpeggio of bells that rings into a chord."""
    out = np.zeros(int(3.0 * SR))
    for i, m in enumerate((72, 76, 79, 84, 88)):
        sig = bell(hz(m), 0, rng, ring=2.2)
        s = int(i * 0.11 * SR)
        out[s:s + len(sig)] += (0.5 + 0.1 * i) * sig[:len(out) - s]
        sig = epiano(hz(m - 12), 0.5, rng, bright=0.5)
        out[s:s + len(sig)] += 0.25 * sig[:len(out) - s]
    return finish_sound(room(out, rng, 0.3, 1.4, 0.6), -14.0, fade_ms=80)


SOUND_MAKERS = {
    "click": snd_click, "applause": snd_applause, "tahdah": snd_tahdah,
    "camera": snd_camera, "jump": snd_jump, "badmove": snd_badmove,
    "question": snd_question, "victory": snd_victory,
}

SONG_MAKERS = {
    "gameover": awards_song, "ingame": ingame_song, "title": title_song,
}


# ------------------------------------------------------------------- output

def to_pcm16(x, rng):
    """Float to 16-bit with a whisper of triangular dither."""
    dither = (rng.uniform(-0.5, 0.5, len(x)) + rng.uniform(-0.5, 0.5, len(x)))
    y = np.round(x * 32767.0 + dither)
    return np.clip(y, -32768, 32767).astype("<i2")


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        data = w.readframes(w.getnframes())
    return np.frombuffer(data, dtype="<i2").astype(np.float64) / 32768.0


def encode_mp3(wav_path, mp3_path, kbps=48):
    """Mono at 44.1 kHz, every audio frame at `kbps` (48 for the songs).

    A constant-rate frame of 48 or 64 kbit/s is too small to hold the LAME tag,
    and without the tag no decoder knows the encoder delay and padding, so
    the loop would gain a gap. Average-rate mode pinned to 48..48 (-F makes
    the floor strict) writes the same 48 kbit/s audio frames behind one
    128 kbit/s tag frame that carries delay and padding. The rate is held at
    44.1 kHz; lame would otherwise resample down at this bit rate.
    """
    rate = str(kbps)
    subprocess.run(["lame", "--quiet", "-m", "m", "--resample", "44.1",
                    "--abr", rate, "-b", rate, "-B", rate, "-F", "-q", "0",
                    "--noreplaygain", wav_path, mp3_path], check=True)


def decode_mp3(mp3_path, tmp):
    out = os.path.join(tmp, "decoded.wav")
    subprocess.run(["mpg123", "-q", "-m", "-w", out, mp3_path], check=True)
    return read_wav(out)


def seam_report(x):
    """The step across the seam against steps inside the loop."""
    steps = np.abs(np.diff(x))
    seam = abs(x[0] - x[-1])
    return seam, float(np.max(steps)), float(np.percentile(steps, 99.9))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "media"))
    ap.add_argument("--check", action="store_true",
                    help="decode the songs with mpg123 and report the seams")
    ap.add_argument("--keep-wav", action="store_true",
                    help="also keep the songs' source WAV files in /tmp")
    ap.add_argument("--only", nargs="*", help="ids to make (default: all)")
    args = ap.parse_args()
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    if shutil.which("lame") is None:
        sys.exit("lame is needed: apt-get install lame")
    wanted = set(args.only) if args.only else None

    print(f"{'file':42s} {'secs':>6s} {'peak':>7s} {'rms':>7s} {'loud':>7s}")
    with tempfile.TemporaryDirectory() as tmp:
        for sid, name in SOUNDS.items():
            if wanted and sid not in wanted:
                continue
            rng = np.random.default_rng(sum(map(ord, sid)) * 7919)
            x = SOUND_MAKERS[sid](rng)
            pcm = to_pcm16(x, rng)
            wav = os.path.join(tmp, sid + ".wav")
            write_wav(wav, pcm)
            mp3 = os.path.join(out_dir, name)
            encode_mp3(wav, mp3, kbps=SOUND_KBPS)
            y = pcm.astype(np.float64) / 32768.0
            loud = loudness(y)
            print(f"{name:42s} {len(y) / SR:6.2f} {db(np.max(np.abs(y))):7.2f} "
                  f"{db(rms(y)):7.2f} {db(loud):7.2f}   {os.path.getsize(mp3) // 1024} KiB")
            if args.check:
                if shutil.which("mpg123") is None:
                    sys.exit("mpg123 is needed for --check")
                d = decode_mp3(mp3, tmp)
                e = d - y
                print(f"    decoded {len(d)} samples (source {len(y)}), peak "
                      f"{db(np.max(np.abs(d))):.2f} dBFS, coding error rms "
                      f"{db(rms(e)):.1f} dBFS")
                if len(d) != len(y):
                    sys.exit("decoded length differs: the effect's timing would change")
                if db(np.max(np.abs(d))) > -1.0:
                    sys.exit("peak check failed")

        for sid, name in SONGS.items():
            if wanted and sid not in wanted:
                continue
            loop, x = SONG_MAKERS[sid]()
            rng = np.random.default_rng(sum(map(ord, sid)))
            pcm = to_pcm16(x, rng)
            wav = os.path.join(tmp, sid + ".wav")
            write_wav(wav, pcm)
            if args.keep_wav:
                shutil.copy(wav, os.path.join("/tmp", sid + "_source.wav"))
            mp3 = os.path.join(out_dir, name)
            encode_mp3(wav, mp3)
            y = pcm.astype(np.float64) / 32768.0
            seam, big, p999 = seam_report(y)
            print(f"{name:42s} {len(y) / SR:6.2f} {db(np.max(np.abs(y))):7.2f} "
                  f"{db(rms(y)):7.2f}   {os.path.getsize(mp3) // 1024} KiB")
            if args.check:
                if shutil.which("mpg123") is None:
                    sys.exit("mpg123 is needed for --check")
                d = decode_mp3(mp3, tmp)
                dseam, dbig, dp999 = seam_report(d)
                print(f"    source  seam step {seam:.4f}, largest step "
                      f"{big:.4f}, 99.9% {p999:.4f}")
                print(f"    decoded {len(d)} samples (source {len(y)}), "
                      f"peak {db(np.max(np.abs(d))):.2f} dBFS, rms "
                      f"{db(rms(d)):.2f} dBFS")
                print(f"    decoded seam step {dseam:.4f}, largest step "
                      f"{dbig:.4f}, 99.9% {dp999:.4f}")
                if len(d) != len(y):
                    sys.exit("decoded length differs: the loop would gap")
                # Coding error at the two ends against the middle: a codec
                # that mishandles the edges shows up here.
                e = d - y
                edge = max(rms(e[:4096]), rms(e[-4096:]))
                print(f"    coding error rms: whole {db(rms(e)):.1f} dBFS, "
                      f"at the seam {db(edge):.1f} dBFS")
                if dseam > 2 * dp999 or db(np.max(np.abs(d))) > -1.0:
                    sys.exit("seam or peak check failed")

if __name__ == "__main__":
    main()
