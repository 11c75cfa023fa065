#pragma once
// zunda-box: from a box design to panel sizes, a cut list, a drawing and a 3D model. The
// program's whole behaviour behind one call, so that tests run it in-process with their
// own streams.

#include <ostream>
#include <string>
#include <vector>

/// Exit codes: 0 done, 1 failed with nothing written, 2 a usage error or input that
/// describes no box. The arguments are the program's name and what follows it.
int RunZundaBox(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
