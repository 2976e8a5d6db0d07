#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdExtrema(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh extrema chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
