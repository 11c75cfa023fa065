#pragma once
// The faults the tests inject into the window layer. They live here, in the test seam, so
// that the layer's production headers offer nothing that only a test may call.

namespace platform::inside {

/// Makes the next n platform windows fail to be created (tests of the failure path).
void FailWindowCreations(int n);

} // namespace platform::inside
