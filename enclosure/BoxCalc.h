#pragma once
// Closed-box and bass-reflex box arithmetic on the current design. Nothing here checks its
// inputs, draws or sends notices: the callers keep the values positive and notify.

/// sqrt(Vas / V + 1) for the driver's Vas and a box of V litres.
double ClosedBoxFactor(double V);
/// The same factor for an explicit Vas, for curves that sample many volumes.
double ClosedBoxFactor(double Vas, double V);

/// Qtc, then fc, of the current driver in the current Vb, from the unrounded factor.
void CalcClosedBox();

/// The proposed bass-reflex tuning for a closed-box alignment, in Hz.
double ReflexTuning(double fc, double Qtc);

/// Vent length in cm for a vent of Sb cm2 tuning Vb litres to fb Hz; negative when the
/// end correction outweighs the Helmholtz length.
double CalcPortLength(double Sb, double fb, double Vb);

/// Makes V the box volume and brings fc, Qtc, fb and portLength up to date; Sb stays.
void SelectBoxVolume(float V);
