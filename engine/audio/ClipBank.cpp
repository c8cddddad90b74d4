/*
 * Builds the sound effects and the music in code, from a table of recipes that a JSON file can
 * override. load() merges the two and wraps each recipe in an AudioClip whose length is known at
 * once but whose samples are made on first use, by make() for effects and musicTune() for music.
 * shaped() picks a generator, the generator fills a mono buffer, and limited() holds its peak
 * down. Clips replaced by a later load() are kept, because audio sources hold plain pointers to
 * them.
 */
#include "engine/audio/ClipBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>

namespace lark {

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
constexpr float rate = AudioClip::sampleRate;

// How one effect is made; sounds.json may override any field per index.
// content/sounds.json describes an effect by "wave" (sine, triangle, square, saw, noise), "freq" to
// "freqEnd", "duration" of one sound, "notes" played one after another, "repeat" times with a "gap", and
// "vibrato" in Hz. The built-in table uses a few richer "kind"s of its own (chirp, trill, voice, ...).
struct Recipe {
    // Read only while wave is empty; a set wave takes precedence in shaped().
    std::string kind = "tone";
    std::string wave;  // set by sounds.json: the generic synthesiser
    float freq = 660, freqEnd = 660;
    float duration = 0.2f;
    float volume = 0.4f;
    // In Hz. A chord strikes them staggered and lets them ring together; a recipe with a wave
    // plays them as an arpeggio.
    std::vector<float> notes;
    float vibrato = 0;  // built-in: depth as a share of the pitch; sounds.json: rate in Hz
    float noise = 0;    // breath mixed into voices
    int repeat = 1;
    float gap = 0;
    // Must agree with what waveClip() writes, since the AudioClip is cut or padded to this length.
    // With notes, the last starts at (n - 1) durations and rings for two, hence n + 1: three notes
    // of 0.2 s give 0.8 s. Three repeats of 0.2 s with a 0.1 s gap also give 0.8 s, as no gap
    // follows the last.
    float length() const {
        if (!wave.empty() && !notes.empty()) return duration * (notes.size() + 1);
        if (!wave.empty()) return duration * repeat + gap * (repeat - 1);
        return duration;
    }
};

// A small deterministic noise source, so every run makes the same clips.
struct Noise {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2, so the
        // result lies in -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// Loudness factor from 0 to 1 at time t: a linear rise over attack seconds times a linear fall
// over the last release seconds. A zero attack or release leaves that ramp out, and past dur a
// positive release gives 0.
float envelope(float t, float dur, float attack, float release) {
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::clamp((dur - t) / release, 0.0f, 1.0f) : 1.0f;
    return a * r;
}

// Glides exponentially from f0 to f1 over the clip.
float glide(float f0, float f1, float u) {
    // A ratio with a zero or negative end has no usable power, so the pitch then stays at f0.
    // Otherwise equal steps of u are equal musical intervals: halfway from 200 to 800 Hz is 400,
    // not 500.
    if (f0 <= 0 || f1 <= 0) return f0;
    return f0 * std::pow(f1 / f0, u);
}

std::vector<float> tone(const Recipe& r, float decay, float attack) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / rate, u = t / r.duration;
        // Vibrato is a depth here, at a fixed 6 Hz: 0.05 swings the pitch 5 percent either way.
        float f = glide(r.freq, r.freqEnd, u) * (1 + r.vibrato * std::sin(twoPi * 6 * t));
        // Phase is summed sample by sample because the pitch changes; computing it as f * t would
        // make the wave jump whenever f moves.
        phase += twoPi * f / rate;
        float v = std::sin(phase) + 0.18f * std::sin(2 * phase);
        out[i] = r.volume * v * envelope(t, r.duration, attack, 0.03f) * std::exp(-decay * t);
    }
    return out;
}

std::vector<float> chirp(const Recipe& r, float warble) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / rate, u = t / r.duration;
        // The sine eases the glide, so the pitch moves fast at first and settles at the end:
        // halfway through the clip it has covered about 71 percent of the interval.
        float f = glide(r.freq, r.freqEnd, std::sin(u * std::numbers::pi_v<float> / 2)) *
                  (1 + 0.06f * std::sin(twoPi * warble * t));
        phase += twoPi * f / rate;
        out[i] = r.volume * std::sin(phase) * envelope(t, r.duration, 0.01f, 0.06f);
    }
    return out;
}

std::vector<float> trill(const Recipe& r) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / rate;
        // Swings between 0 and 1 sixteen times a second, carrying the pitch from freq to freqEnd
        // and back instead of gliding once.
        float mix = 0.5f + 0.5f * std::sin(twoPi * 16 * t);
        float f = r.freq + (r.freqEnd - r.freq) * mix;
        phase += twoPi * f / rate;
        // Loudness moves between 0.2 and 1 at the same rate, shifted by one radian so that its
        // peaks do not fall on the pitch peaks.
        float pulse = 0.6f + 0.4f * std::sin(twoPi * 16 * t + 1.0f);
        out[i] = r.volume * std::sin(phase) * pulse * envelope(t, r.duration, 0.01f, 0.08f);
    }
    return out;
}

std::vector<float> noise(const Recipe& r, std::uint32_t seed, float tremolo) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n);
    Noise src{seed * 2654435761u + 17};
    float low = 0, low2 = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / rate, u = t / r.duration;
        float cutoff = glide(r.freq, r.freqEnd, u);
        // Smoothing factor of a one-pole low-pass filter, between 0 and 1 for a positive cutoff.
        // At 900 Hz it is about 0.12, so each sample moves 12 percent of the way to the new noise
        // value; a falling cutoff dulls the sound as it goes.
        float k = 1 - std::exp(-twoPi * cutoff / rate);
        low += k * (src.next() - low);
        low2 += k * (low - low2);  // two poles: soft, not hissy
        // Tremolo swings the level between 0.1 and 1; a rate of 0 turns it off.
        float trem = tremolo > 0 ? 0.55f + 0.45f * std::sin(twoPi * tremolo * t) : 1.0f;
        out[i] = r.volume * 2.2f * low2 * trem * envelope(t, r.duration, 0.005f, r.duration * 0.6f);
    }
    return out;
}

std::vector<float> chord(const Recipe& r) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n, 0.0f);
    std::vector<float> notes = r.notes.empty() ? std::vector<float>{r.freq} : r.notes;
    // Spacing between note starts, with two extra shares left for the ending. Four notes in 1.1 s
    // start about 0.18 s apart, the last at 0.55 s, so it still has half the clip to ring.
    float gap = r.duration / (notes.size() + 2.0f);
    for (size_t k = 0; k < notes.size(); ++k) {
        size_t start = static_cast<size_t>(k * gap * rate);
        for (size_t i = start; i < n; ++i) {
            float t = (i - start) / rate;
            float ph = twoPi * notes[k] * t;
            float v = std::sin(ph) + 0.25f * std::sin(2 * ph) + 0.08f * std::sin(3 * ph);
            // The attack and decay run from the note's own start, but the closing fade runs on
            // clip time, so every note reaches silence together at the end.
            float env =
                std::min(1.0f, t / 0.006f) * std::exp(-4.0f * t) * envelope(i / rate, r.duration, 0, 0.05f);
            // Dividing by the square root of the count keeps a bigger chord from growing much
            // louder: each of four notes plays at half the volume.
            out[i] += r.volume / std::sqrt(static_cast<float>(notes.size())) * v * env;
        }
    }
    return out;
}

std::vector<float> voice(const Recipe& r, std::uint32_t seed) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n);
    Noise src{seed * 747796405u + 3};
    float phase = 0, breath = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = i / rate, u = t / r.duration;
        float f = glide(r.freq, r.freqEnd, u) * (1 + r.vibrato * std::sin(twoPi * 5.5f * t));
        phase += twoPi * f / rate;
        float v = 0;
        // Five harmonics, each weaker than the one below, give a fuller tone than a single sine.
        for (int h = 1; h <= 5; ++h) v += std::sin(h * phase) / (h * 1.4f);
        breath += 0.08f * (src.next() - breath);
        // Crossfades voice and breath: at noise 0.35 the voice keeps 65 percent and the smoothed
        // noise is scaled by 2.1.
        v = v * (1 - r.noise) + breath * 6 * r.noise;
        // The ramps shrink with short sounds so that they never overlap: a 0.1 s burst from
        // cluck() rises over 0.025 s and falls over 0.033 s.
        out[i] = r.volume * 0.6f * v *
                 envelope(t, r.duration, std::min(0.04f, r.duration / 4), std::min(0.12f, r.duration / 3));
    }
    return out;
}

std::vector<float> cluck(const Recipe& r, std::uint32_t seed) {
    size_t n = static_cast<size_t>(r.duration * rate);
    std::vector<float> out(n, 0.0f);
    Recipe burst = r;
    burst.kind = "voice";
    // Each burst lasts a quarter of the clip but they start a third apart, which leaves short
    // silences between them. For 0.4 s, bursts of 0.1 s start at 0, 0.133 and 0.267 s, and the
    // last ends before the clip does.
    burst.duration = r.duration / 4;
    for (int k = 0; k < 3; ++k) {
        // Each burst starts 5 percent of the base pitch lower than the one before, while all end
        // on the same freqEnd.
        burst.freq = r.freq * (1 - 0.05f * k);
        auto part = voice(burst, seed + k);
        size_t start = static_cast<size_t>(k * r.duration / 3 * rate);
        for (size_t i = 0; i < part.size() && start + i < n; ++i) out[start + i] += part[i];
    }
    return out;
}

// Soft versions of the classic waves: a few harmonics only, so nothing buzzes.
float shape(const std::string& wave, float ph) {
    if (wave == "square") return 0.8f * (std::sin(ph) + std::sin(3 * ph) / 3 + std::sin(5 * ph) / 5);
    if (wave == "saw")
        return 0.7f * (std::sin(ph) + std::sin(2 * ph) / 2 + std::sin(3 * ph) / 3 + std::sin(4 * ph) / 4);
    if (wave == "triangle") return std::sin(ph) - std::sin(3 * ph) / 9 + std::sin(5 * ph) / 25;
    // Any name not matched above plays as a plain sine.
    return std::sin(ph);
}

// Adds one note or repeat to out from sample start on. It mixes rather than overwrites, so notes
// may overlap, and whatever would pass the end of out is dropped.
void waveUnit(const Recipe& r, float f0, float f1, float dur, size_t start, std::vector<float>& out,
              std::uint32_t seed) {
    size_t n = static_cast<size_t>(dur * rate);
    float phase = 0, low = 0, low2 = 0;
    Noise src{seed * 2654435761u + 5};
    // The fade takes 30 percent of the note but at least 15 ms, so that short notes do not end in
    // a click.
    float release = std::max(0.015f, dur * 0.3f);
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = i / rate, u = t / dur;
        float f = glide(f0, f1, u);
        float v;
        if (r.wave == "noise") {
            float k = 1 - std::exp(-twoPi * f / rate);
            low += k * (src.next() - low);
            low2 += k * (low - low2);
            v = 2.2f * low2;
        } else {
            // Vibrato is a rate in Hz on this path, with the depth fixed at 3 percent.
            if (r.vibrato > 0) f *= 1 + 0.03f * std::sin(twoPi * r.vibrato * t);
            phase += twoPi * f / rate;
            v = shape(r.wave, phase);
        }
        out[start + i] += r.volume * v * envelope(t, dur, std::min(0.005f, dur / 4), release);
    }
}

std::vector<float> waveClip(const Recipe& r, int index) {
    std::vector<float> out(static_cast<size_t>(r.length() * rate), 0.0f);
    std::uint32_t seed = static_cast<std::uint32_t>(index + 1);
    if (!r.notes.empty()) {
        // an arpeggio: each note one duration after the last, the final one ringing twice as long
        for (size_t k = 0; k < r.notes.size(); ++k) {
            // Every note but the last rings 30 percent into the next, which joins them smoothly: a
            // 0.2 s note sounds for 0.26 s.
            float dur = k + 1 == r.notes.size() ? 2 * r.duration : r.duration * 1.3f;
            waveUnit(r, r.notes[k], r.notes[k], dur, static_cast<size_t>(k * r.duration * rate), out,
                     seed + k);
        }
        return out;
    }
    // The seed changes with k, so repeated noise bursts are not identical copies.
    for (int k = 0; k < r.repeat; ++k)
        waveUnit(r, r.freq, r.freqEnd, r.duration, static_cast<size_t>(k * (r.duration + r.gap) * rate), out,
                 seed + k);
    return out;
}

// Keeps every clip below full scale however its parts add up.
std::vector<float> limited(std::vector<float> s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // Only loud clips are scaled, and as a whole, so their shape is kept: a peak of 1.7 halves
    // every sample. Quieter clips pass unchanged.
    if (peak > 0.85f)
        for (float& v : s) v *= 0.85f / peak;
    return s;
}

std::vector<float> shaped(const Recipe& r, int index);

std::vector<float> make(const Recipe& r, int index) {
    return limited(shaped(r, index));
}

std::vector<float> shaped(const Recipe& r, int index) {
    // The generators divide by the duration, so nothing is synthesised for zero or less.
    if (r.duration <= 0) return {};
    if (!r.wave.empty()) return waveClip(r, index);
    std::uint32_t seed = static_cast<std::uint32_t>(index + 1);
    // The warble rate depends on the index, from 22 to 34 Hz, so that the chirps differ: sound 10
    // gets 22 and sound 13 gets 31.
    if (r.kind == "chirp") return chirp(r, 22 + index % 5 * 3);
    if (r.kind == "trill") return trill(r);
    if (r.kind == "noise") return noise(r, seed, 0);
    // Same generator as noise, made rough by an 11 Hz tremolo.
    if (r.kind == "rasp") return noise(r, seed, 11);
    if (r.kind == "chord") return chord(r);
    // A decay of 40 leaves about 4 percent of the level after 0.08 s, against about 62 percent for
    // the plain tone below.
    if (r.kind == "blip") return tone(r, 40, 0.002f);
    if (r.kind == "voice") return voice(r, seed);
    if (r.kind == "cluck") return cluck(r, seed);
    return tone(r, 6, 0.008f);
}

// Default recipe for a sound number. Other code picks sounds by this number, so changing the order
// of the cases changes what plays. A number without a case gets a short 660 Hz tone.
Recipe builtIn(int index) {
    auto t = [](const char* kind, float f0, float f1, float dur, float vol) {
        Recipe r;
        r.kind = kind;
        r.freq = f0;
        r.freqEnd = f1;
        r.duration = dur;
        r.volume = vol;
        return r;
    };
    Recipe r;
    switch (index) {
        case 0:
            return t("tone", 880, 620, 0.12f, 0.42f);  // world tap
        case 1:                                        // level-up fanfare
            r = t("chord", 523.25f, 523.25f, 1.1f, 0.42f);
            r.notes = {523.25f, 659.25f, 783.99f, 1046.5f};
            return r;
        case 2:
            return t("tone", 523.25f, 523.25f, 0.2f, 0.35f);
        case 3:
            return t("tone", 600, 1100, 0.25f, 0.4f);  // harvest pop-up
        case 4:                                        // placement saved
            r = t("chord", 659.25f, 659.25f, 0.5f, 0.4f);
            r.notes = {659.25f, 987.77f};
            return r;
        case 5:
            return t("cluck", 640, 500, 0.4f, 0.35f);  // chicken
        case 6:                                        // pig
            r = t("voice", 230, 160, 0.45f, 0.4f);
            r.noise = 0.35f;
            return r;
        case 7:
            return t("voice", 180, 125, 1.0f, 0.4f);  // cow
        case 8:                                       // sheep
            r = t("voice", 360, 330, 0.7f, 0.35f);
            r.vibrato = 0.05f;
            return r;
        case 9:
            return t("tone", 700, 300, 0.3f, 0.38f);  // removed
        case 10:
            return t("chirp", 2600, 3400, 0.25f, 0.22f);
        case 11:
            return t("trill", 3000, 3600, 0.45f, 0.18f);
        case 12:
            return t("chirp", 3400, 2400, 0.3f, 0.22f);
        case 13:
            return t("chirp", 2200, 3000, 0.18f, 0.22f);
        case 14:
            return t("trill", 2500, 2900, 0.6f, 0.16f);
        case 15:
            return t("chirp", 3800, 3000, 0.22f, 0.2f);
        case 16:
            return t("chirp", 2000, 2800, 0.35f, 0.22f);
        case 17:
            return t("trill", 3300, 2700, 0.4f, 0.17f);
        case 18:
            return t("rasp", 2600, 1800, 0.55f, 0.3f);  // saw
        case 19:
            return t("noise", 900, 200, 0.25f, 0.4f);  // chop, dig
        case 20:
            return t("noise", 380, 60, 0.85f, 0.55f);  // blast
        case 21:
            return t("blip", 1000, 1000, 0.08f, 0.3f);
        case 22:
            return t("blip", 1400, 1150, 0.06f, 0.32f);  // button click
        case 23:
            return t("cluck", 820, 640, 0.35f, 0.32f);  // broiler
        case 24:                                        // goat
            r = t("voice", 430, 390, 0.6f, 0.34f);
            r.vibrato = 0.08f;
            return r;
        case 25:
            return t("voice", 150, 105, 1.1f, 0.42f);  // brown cattle
        default:
            return t("tone", 660, 660, 0.2f, 0.3f);
    }
}

float midi(int note) {
    // Equal temperament: note 69 is 440 Hz and each 12 steps double the pitch, so 60 is about
    // 261.6 Hz.
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// A gentle eight-bar tune in C major at 96 beats a minute: plucked melody, soft pad, round bass. Every
// note dies away inside the loop, so it repeats without a seam.
struct Tune {
    std::vector<float> notes;  // one per beat, 0 a rest; empty: the built-in melody
    float tempo = 96;
    float volume = 0.35f;
    std::string wave = "triangle";
    // The built-in melody is 8 bars of 4 beats, which is 20 s at tempo 96; a supplied one lasts
    // one beat per entry, so 16 entries at 120 take 8 s.
    float seconds() const { return notes.empty() ? 32 * 60.0f / tempo : notes.size() * 60.0f / tempo; }
};

std::vector<float> musicTune(const Tune& tune) {
    float seconds = tune.seconds();
    const float beat = 60.0f / tune.tempo;
    struct Note {
        int pitch;
        float beats;
    };
    // MIDI note and length in beats, 0 being a rest. The lengths must add up to the 32 beats
    // counted in Tune::seconds(), or the tune is cut short or ends in a gap.
    const std::vector<Note> melody = {{76, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 1}, {72, 1}, {74, 2},
                                      {72, 1}, {74, 1}, {76, 1}, {79, 1}, {74, 2}, {76, 1}, {74, 1},
                                      {76, 1}, {79, 1}, {81, 1}, {84, 1}, {81, 1}, {79, 1}, {76, 2},
                                      {74, 1}, {76, 1}, {79, 1}, {74, 1}, {72, 3}, {0, 1}};
    // One chord a bar, root first, since the bass is taken from the first entry.
    const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                              {60, 64, 67}, {57, 60, 64}, {55, 59, 62}, {60, 64, 67}};
    size_t n = static_cast<size_t>(seconds * rate);
    std::vector<float> out(n, 0.0f);
    // Mixes one note into out, starting at start seconds and cut at the end of the buffer. The
    // level rises over attack, dies away at the decay rate and fades to zero over the last 0.08 s
    // of length.
    auto add = [&](float start, float length, float freq, float vol, float attack, float decay,
                   int harmonics) {
        size_t s0 = static_cast<size_t>(start * rate);
        size_t s1 = std::min(n, static_cast<size_t>((start + length) * rate));
        for (size_t i = s0; i < s1; ++i) {
            float t = (i - s0) / rate;
            float ph = twoPi * freq * t;
            float v = std::sin(ph);
            if (harmonics > 1) v += 0.3f * std::sin(2 * ph);
            if (harmonics > 2) v += 0.1f * std::sin(3 * ph);
            float env =
                std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (length - t) / 0.08f);
            out[i] += vol * v * env;
        }
    };
    float at = 0;
    if (tune.notes.empty()) {
        for (auto& note : melody) {
            // Notes ring 0.25 s into the next one. The closing one-beat rest gives the last note
            // room to do so before the loop point.
            if (note.pitch > 0) add(at, note.beats * beat + 0.25f, midi(note.pitch), 0.16f, 0.01f, 2.2f, 3);
            at += note.beats * beat;
        }
    } else {
        // The default volume 0.35 gives a level of 0.16. The factor is held between 0.2 and 2, so
        // the level stays within 0.032 to 0.32; the pad and bass below keep their own fixed
        // levels.
        float level = 0.16f * std::clamp(tune.volume / 0.35f, 0.2f, 2.0f);
        for (size_t i = 0; i < tune.notes.size(); ++i) {
            float f = tune.notes[i];
            // the last note must die away before the loop comes round
            float ring = std::min(beat + 0.25f, seconds - i * beat);
            if (f > 0) add(i * beat, ring, f, level, 0.01f, 2.2f, tune.wave == "sine" ? 1 : 3);
        }
    }
    // Only whole bars get an accompaniment: a ten-beat melody has two bars of it and two beats
    // alone. The chords start over after eight bars.
    for (int bar = 0; bar < static_cast<int>(seconds / (4 * beat)) && bar < 64; ++bar) {
        float start = bar * 4 * beat;
        const int* chord = chords[bar % 8];
        for (int k = 0; k < 3; ++k) add(start, 4 * beat, midi(chord[k]), 0.035f, 0.4f, 0.25f, 1);
        // The bass plays the chord's root an octave down, twice a bar, the second time a little
        // softer.
        add(start, 2 * beat, midi(chord[0] - 12), 0.11f, 0.02f, 1.2f, 2);
        add(start + 2 * beat, 2 * beat, midi(chord[0] - 12), 0.09f, 0.02f, 1.2f, 2);
    }
    // Rounds off peaks smoothly where the parts add up. The result stays within 0.8, below the
    // 0.85 at which limited() would start to scale.
    for (float& v : out) v = std::tanh(v * 1.2f) * 0.8f;
    return out;
}

}  // namespace

ClipBank& ClipBank::shared() {
    static ClipBank bank;
    return bank;
}

// Starts with the built-in shapes; the program loads its own sounds file over them.
ClipBank::ClipBank() {
    load("");
}

// Rebuilds every clip, starting from the built-in recipes each time, so settings from an earlier
// file do not carry over. A file that cannot be opened leaves the built-in sounds without a
// message. Existing pointers still refer to the old clips; callers must look a sound up again to
// get the new one.
void ClipBank::load(const std::string& path) {
    std::vector<Recipe> recipes;
    for (int i = 0; i < soundCount; ++i) recipes.push_back(builtIn(i));
    Tune tune;
    std::ifstream in(path);
    if (in) {
        try {
            nlohmann::json doc = nlohmann::json::parse(in);
            for (auto& e : doc.at("sounds")) {
                int index = e.at("index").get<int>();
                if (index < 0 || index >= soundCount) {
                    std::cerr << path << ": sound index " << index << " is out of range 0.." << soundCount - 1
                              << "; skipped\n";
                    continue;
                }
                // Edited in place: fields the entry leaves out keep their value, and a second
                // entry for the same index builds on the first.
                Recipe& r = recipes[index];
                if (e.contains("wave")) {
                    static const char* waves[] = {"sine", "triangle", "square", "saw", "noise"};
                    std::string w = e.at("wave").get<std::string>();
                    r.wave =
                        std::any_of(std::begin(waves), std::end(waves), [&](const char* k) { return w == k; })
                            ? w
                            : "sine";
                    // Vibrato changes from a depth to a rate once a wave is set, and a built-in
                    // chord's notes would turn into an arpeggio, so both are cleared. Values given
                    // in the same entry are read further down.
                    r.vibrato = 0;
                    r.notes.clear();
                }
                r.kind = e.value("kind", r.kind);
                r.repeat = std::clamp(e.value("repeat", r.repeat), 1, 16);
                r.gap = std::clamp(e.value("gap", r.gap), 0.0f, 2.0f);
                r.freq = std::clamp(e.value("freq", r.freq), 20.0f, 12000.0f);
                // Without its own freqEnd, an entry that sets freq gets a steady pitch: freq 500
                // alone ends at 500 instead of gliding to the built-in end.
                r.freqEnd = std::clamp(e.value("freqEnd", e.value("freq", r.freqEnd)), 20.0f, 12000.0f);
                r.duration = std::clamp(e.value("duration", r.duration), 0.01f, 5.0f);
                r.volume = std::clamp(e.value("volume", r.volume), 0.0f, 1.0f);
                // The limit follows the unit: a depth of at most 0.5 for built-in kinds, up to 40
                // Hz with a wave.
                r.vibrato = std::clamp(e.value("vibrato", r.vibrato), 0.0f, r.wave.empty() ? 0.5f : 40.0f);
                r.noise = std::clamp(e.value("noise", r.noise), 0.0f, 1.0f);
                if (e.contains("notes")) {
                    r.notes.clear();
                    for (auto& f : e.at("notes"))
                        r.notes.push_back(std::clamp(f.get<float>(), 20.0f, 12000.0f));
                }
            }
            if (doc.contains("music")) {
                const auto& m = doc.at("music");
                tune.tempo = std::clamp(m.value("tempo", tune.tempo), 40.0f, 240.0f);
                tune.volume = std::clamp(m.value("volume", tune.volume), 0.0f, 1.0f);
                tune.wave = m.value("wave", tune.wave);
                // Zero is allowed here, unlike in the effects, because it marks a rest.
                for (auto& f : m.value("notes", nlohmann::json::array()))
                    tune.notes.push_back(std::clamp(f.get<float>(), 0.0f, 5000.0f));
                if (tune.notes.size() > 2000) tune.notes.resize(2000);
            }
        } catch (const std::exception& ex) {
            std::cerr << path << ": cannot be read (" << ex.what() << "); the built-in sounds are used\n";
            // One bad entry, such as a missing index or a value of the wrong type, discards the
            // whole file. Entries already applied are undone here, so a half-read file never takes
            // effect.
            recipes.clear();
            for (int i = 0; i < soundCount; ++i) recipes.push_back(builtIn(i));
            tune = Tune{};
        }
    }
    // Old clips are moved aside instead of destroyed, since an AudioSource may still point to one.
    // The list grows with each reload.
    for (auto& s : sounds_) retired_.push_back(std::move(s));
    if (music_) retired_.push_back(std::move(music_));
    sounds_.clear();
    for (int i = 0; i < soundCount; ++i) {
        Recipe r = recipes[i];
        // The lambda holds its own copy of the recipe because it runs on the first samples() call,
        // when the local list is gone.
        sounds_.push_back(std::make_unique<AudioClip>("sound" + std::to_string(i), r.length(),
                                                      [r, i] { return make(r, i); }));
    }
    music_ =
        std::make_unique<AudioClip>("music", tune.seconds(), [tune] { return limited(musicTune(tune)); });
}

const AudioClip* ClipBank::sound(int index) const {
    // An index out of range gives null, which AudioSource::setSound() reports.
    if (index < 0 || index >= static_cast<int>(sounds_.size())) return nullptr;
    return sounds_[index].get();
}

const AudioClip* ClipBank::find(const std::string& name) const {
    // Names are the ones given in load(): "music", or "sound" followed by the index, as in
    // "sound7".
    if (name == "music") return music_.get();
    for (auto& s : sounds_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Synthesises everything up front, so that no clip is first built while mixing. Clips made by a
// later load() start out unsynthesised and need another call.
void ClipBank::prepareAll() const {
    for (auto& s : sounds_) s->samples();
    music_->samples();
}

}  // namespace lark
