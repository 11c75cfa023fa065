#include "core/sim/BoxModel.h"

#include "core/sim/Absorption.h"
#include "core/sim/Bandpass.h"
#include "core/sim/Boxes.h"
#include "core/sim/Design.h"
#include "core/sim/PassiveRadiator.h"

namespace sim {

BoxModel ModelOf(const Design& design)
{
    Driver d = design.driver;
    // The driver's compliance in the air of the box.
    d.Vas *= StiffnessRatio(design.air);
    const Box& box = design.box;
    BoxModel model;
    switch (box.kind) {
    case BoxKind::Closed: {
        const ClosedAlignment closed = ClosedBoxAlignment(d.fs, d.Qts, d.Vas, box.Vb);
        model.response = ClosedBoxResponse(closed.fc, QtcWithAbsorption(closed.Qtc, box.qa));
        model.cone = model.response;
        break;
    }
    case BoxKind::Vented:
        model.response = VentedBoxResponse(d.fs, d.Qts, d.Vas, box.Vb, box.fb, box.ql);
        model.cone = Cascade(model.response, VentedConeShare(box.fb, box.ql));
        model.vent = Cascade(model.response, VentedVentShare(box.fb));
        break;
    case BoxKind::PassiveRadiator:
        model = PassiveRadiatorModel(d.fs, d.Qts, d.Vas / box.Vb, RadiatorTuningOf(box.radiator, box.Vb),
                                     box.ql);
        break;
    case BoxKind::Bandpass4:
    case BoxKind::Bandpass6: {
        Chamber rear{d.Vas / box.Vr, 0.0, box.ql};
        if (box.kind == BoxKind::Bandpass6)
            rear.fb = box.fr;
        model = BandpassModel(d.fs, d.Qts, rear, {d.Vas / box.Vb, box.fb, box.ql});
        break;
    }
    }
    return model;
}

} // namespace sim
