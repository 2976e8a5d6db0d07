#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdSystem(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh system chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
