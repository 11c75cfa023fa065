#include "platform/ScrollBar.h"

#include "platform/ControlPlacement.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QContextMenuEvent>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

class ScrollWidget : public QScrollBar, public Owned {
public:
    ScrollWidget(Window* window, QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
    {
        owner = window;
    }

protected:
    // A scroll bar of the platform has no menu of its own; Qt's would move the thumb past
    // the window's scroll handling.
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};

} // namespace

ScrollBar::ScrollBar(Window* parent, int id, int x, int y, int w, int h)
    : Control(parent, id, "", x, y, w, h)
{
}

bool ScrollBar::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* bar = new ScrollWidget(this, parentWidget);
    bar->setRange(low, high);
    bar->setSingleStep(lineStep);
    bar->setPageStep(pageStep);
    bar->setValue(position);
    bar->setFocusPolicy(Qt::NoFocus);
    const int height =
        Attr.h > 0 ? Attr.h : bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    auto notify = [this, bar](int code) {
        // Taken before the value moves, so that its change is not reported a second time.
        position = bar->sliderPosition();
        bar->setValue(position);
        position = bar->value();
        if (!bar->owner || !Parent())
            return;
        Message msg = Message::HScroll(Id(), int(std::int16_t(code)), int(std::int16_t(position)));
        Parent()->Dispatch(msg);
    };
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [notify](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: notify(SB_LINEDOWN); break;
        case QAbstractSlider::SliderSingleStepSub: notify(SB_LINEUP); break;
        case QAbstractSlider::SliderPageStepAdd: notify(SB_PAGEDOWN); break;
        case QAbstractSlider::SliderPageStepSub: notify(SB_PAGEUP); break;
        case QAbstractSlider::SliderToMinimum: notify(SB_TOP); break;
        case QAbstractSlider::SliderToMaximum: notify(SB_BOTTOM); break;
        case QAbstractSlider::SliderMove: notify(SB_THUMBTRACK); break;
        default: break;
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                     [notify] { notify(SB_THUMBPOSITION); });
    // Any other way the value moves is reported too, so the window never lags behind.
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [this, notify](int value) {
        if (value != position)
            notify(SB_THUMBPOSITION);
    });
    Place(*this, Parent(), bar, Attr.x, Attr.y, Attr.w, height);
    return true;
}

void ScrollBar::SetRange(int lo, int hi)
{
    low = lo;
    high = hi;
    position = std::clamp(position, low, high);
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this))) {
        const QSignalBlocker blocker(bar);
        bar->setRange(low, high);
        bar->setValue(position);
    }
}

void ScrollBar::SetPosition(int value)
{
    position = std::clamp(value, low, high);
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this))) {
        const QSignalBlocker blocker(bar);
        bar->setValue(position);
    }
}

int ScrollBar::GetPosition() const { return position; }

void ScrollBar::SetSteps(int line, int page)
{
    lineStep = line;
    pageStep = page;
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this))) {
        bar->setSingleStep(line);
        bar->setPageStep(page);
    }
}

} // namespace platform
