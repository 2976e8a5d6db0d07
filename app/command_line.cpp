// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <ostream>
#include <string_view>

#include "engine/core/version.h"

namespace drovane::app {

bool AnswerInfoOption(int argc, char** argv, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--version") {
            out << "drovane " << kVersion << "\n";
            return true;
        }
        if (a == "-h" || a == "--help") {
            out << "Cách dùng: drovane [TÙY_CHỌN]\n"
                   "\n"
                   "Máy tính khoa học với giao diện tiếng Việt. Ô nhập tính ngay khi gõ và xem trước kết quả;\n"
                   "\"Tính\" (Enter) đưa biểu thức và kết quả vào lịch sử. Từ các menu: giải phương trình và hệ\n"
                   "tuyến tính, vẽ đồ thị, đạo hàm, tích phân, giới hạn, cực trị, đổi hệ cơ số, kịch bản.\n"
                   "Không có tùy chọn thì mở cửa sổ chính.\n"
                   "\n"
                   "Tùy chọn:\n"
                   "  -h, --help           hiện hướng dẫn này rồi thoát\n"
                   "      --version        hiện phiên bản rồi thoát\n"
                   "\n"
                   "Lịch sử tính toán (1000 phép tính mới nhất) và tùy chọn \"Ghi nhớ lịch sử khi thoát\" được giữ\n"
                   "trong $XDG_STATE_HOME/drovane (mặc định ~/.local/state/drovane).\n";
            return true;
        }
    }
    return false;
}

} // namespace drovane::app
