#include "platform/testing/Faults.h"

#include "platform/qt/QtWindows.h"

namespace platform::inside {

void FailWindowCreations(int n) { SetFailingWindowCreations(n); }

} // namespace platform::inside
