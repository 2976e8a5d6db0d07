#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdPlot(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh plot chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
