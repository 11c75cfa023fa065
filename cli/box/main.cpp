// zunda-box, the companion program that turns a box design into boards to saw.
#include "cli/box/ZundaBox.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return RunZundaBox(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
