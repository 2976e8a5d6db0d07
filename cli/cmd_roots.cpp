#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdRoots(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh roots chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
