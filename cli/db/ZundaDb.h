#pragma once
// zunda-db: the driver database from the command line. The program's whole behaviour
// behind one call, so that tests run it in-process with their own streams.

#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

/// Exit codes: 0 done (and the database written, for a command that writes), 1 failed
/// with nothing written, 2 a usage error. The arguments are the program's name and what
/// follows it; `in` is what "import -" reads.
int RunZundaDb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               std::istream& in = std::cin);
