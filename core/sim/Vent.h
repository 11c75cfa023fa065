#pragma once
// One rule for the length of a bass-reflex vent and its first pipe resonance, shared by
// every program that names a vent length. Lengths in cm, areas in cm², volumes in litres,
// frequencies in Hz.
//
// The acoustic length of a vent is its physical length plus an end correction at each
// end, the air just outside the opening that moves with the air inside. For a round
// opening of radius a:
// - flanged (the end lies in a panel much larger than the opening): 8/(3π) a = 0.8488 a,
//   the length of air of the radiation mass 8ρa³/3 of a rigid piston in an infinite
//   baffle at low frequency (L. L. Beranek, Acoustics, 1954, ch. 5; the upper of Lord
//   Rayleigh's bounds in The Theory of Sound, vol. 2, §307);
// - free (the end stands away from any panel, as a tube's inner end does in the box):
//   0.6133 a (H. Levine and J. Schwinger, "On the radiation of sound from an unflanged
//   circular pipe", Phys. Rev. 73(4), 1948, the limit ka -> 0).
// A slot counts with the radius of the round opening of its area, which is the usual
// approximation; its real correction is somewhat smaller for a long, narrow slot.
// The program's own rule, 0.91 √Sb (1.613 a), stays the default so that stored designs
// keep their lengths.

namespace sim {

enum class VentEnds {
    Zunda,       ///< 0.91 √Sb in all, the program's own rule
    BothFlanged, ///< 2 × 0.8488 a
    OneFlanged,  ///< 0.8488 a + 0.6133 a: flush with the panel outside, free inside
    BothFree,    ///< 2 × 0.6133 a
};

/// Speed of sound in m/s of the program's vent constant 29831 = 10 c² / (4π²).
double VentSoundSpeed();

/// The sum of both end corrections in cm of a vent of Sb cm².
double VentEndCorrection(VentEnds ends, double Sb);

/// The physical length in cm of each of count vents of Sb cm² tuning Vb litres to fb Hz:
/// the Helmholtz length 29831 Sb / (fb² Vb / count) less both end corrections. Each of
/// several vents in parallel carries an equal share of the volume velocity and so tunes
/// Vb / count. Negative where the end corrections outweigh the Helmholtz length.
double VentLength(VentEnds ends, int count, double Sb, double fb, double Vb);

/// The first resonance in Hz of the vent as an open-open pipe, c / (2 (L + ΔL)), with L the
/// physical length in cm and ΔL both end corrections: a pipe open at both ends has a
/// pressure node at each acoustic end, so its first standing wave is half a wavelength
/// over the acoustic length L + ΔL. Well below it the vent acts as the lumped mass the
/// tuning assumes; the resonance shows in the response where it comes near the passband.
double VentPipeResonance(VentEnds ends, double length, double Sb);

/// "zunda", "flanged", "flanged-free", "free": the words of --vent-ends.
const char* VentEndsName(VentEnds ends);
/// The end condition a word names; false for none.
bool VentEndsByName(const char* name, VentEnds& ends);

} // namespace sim
