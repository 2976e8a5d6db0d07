#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdIntegrate(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh integrate chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
