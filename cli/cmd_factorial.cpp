#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdFactorial(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh factorial chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
