// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/version.h"

namespace drovane::app {

// Both functions walk the arguments from argv[1] before the toolkit sees them. The first only
// reads, and answers the first information option it meets, even where a file name is expected:
// "--memory --help" prints the help. The second stores the file names in `files` and closes the
// gaps they leave in argv.
bool AnswerInfoOption(int argc, char** argv, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--version") {
            out << VersionText("drovane");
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
                   "      --memory TỆP     dùng TỆP thay cho \"mem.txt\" ở thư mục dữ liệu\n"
                   "      --functions TỆP  dùng TỆP thay cho \"function.txt\" ở thư mục dữ liệu\n"
                   "  -h, --help           hiện hướng dẫn này rồi thoát\n"
                   "      --version        hiện phiên bản rồi thoát\n"
                   "\n"
                   "Biến được lưu trong \"mem.txt\", hàm người dùng trong \"function.txt\", ở thư mục\n"
                   "$XDG_DATA_HOME/drovane (mặc định ~/.local/share/drovane), dùng chung với drovane-calc.\n"
                   "Lịch sử tính toán (1000 phép tính mới nhất) được giữ trong $XDG_STATE_HOME/drovane (mặc định\n"
                   "~/.local/state/drovane), tùy chọn \"Ghi nhớ lịch sử khi thoát\" trong $XDG_CONFIG_HOME/drovane\n"
                   "(mặc định ~/.config/drovane).\n";
            return true;
        }
    }
    return false;
}

bool TakeFileOptions(int& argc, char** argv, SessionFiles& files, std::ostream& err) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::string* target = nullptr;
        std::string_view name;
        // The name must stand alone or be followed by "=", so "--memoryx" is left for the toolkit.
        for (auto [option, file] : {std::pair{std::string_view("--memory"), &files.memory},
                                    std::pair{std::string_view("--functions"), &files.functions}})
            if (a == option || (a.starts_with(option) && a.size() > option.size() && a[option.size()] == '=')) {
                target = file;
                name = option;
            }
        if (!target) {
            // kept never passes i, so compacting in place cannot overwrite an argument still to be
            // read.
            argv[kept++] = argv[i];
            continue;
        }
        // Longer than the name means the "=" form: "--memory=a.txt" gives substr(9), "a.txt", and
        // "--memory=" an empty name. Otherwise the next argument is taken whatever it looks like,
        // and ++i skips it. A repeated option overwrites the earlier value.
        if (a.size() > name.size()) {
            *target = std::string(a.substr(name.size() + 1));
        } else if (i + 1 < argc) {
            *target = argv[++i];
        } else {
            err << "drovane: thiếu giá trị cho tùy chọn " << name << "\n";
            return false;
        }
    }
    // The shortened list needs its own closing null: {drovane, --memory, f, -x} becomes argc 2
    // with {drovane, -x, null}.
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

} // namespace drovane::app
