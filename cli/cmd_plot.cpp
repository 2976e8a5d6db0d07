// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "engine/core/errors.h"
#include "engine/core/field_value.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/plot/picture.h"
#include "engine/plot/plot.h"
#include "engine/plot/raster.h"

namespace drovane::cli {

namespace {

// Turns the words of a plot command into a picture file. CmdPlot first splits and sorts the words,
// keeping the range and division texts unevaluated, then fixes the defaults that depend on the
// mode, evaluates those texts into a PlotRequest, draws on an in-memory raster and saves it. Wrong
// usage ends with kUsage through Usage before the raster exists. An engine error while evaluating
// stops the run, but one while drawing still lets the picture be saved. The limit here applies to
// each side separately in ReadSize.
constexpr int kMaxSide = 10000; // a picture of 300 MB at most

// The whole text must be one decimal int. std::from_chars skips no blanks, takes no "+" and
// reports overflow in ec; "12px" stops at "p", so ptr differs from end and the result is nullopt.
// Negative numbers pass, so the caller checks the range.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "700x560"
bool ReadSize(const std::string& text, int& width, int& height) {
    // For "700x560" the break is at index 3, giving 700 and 560. In "1x2x3" the second part is
    // "2x3", which WholeNumber refuses. width and height change only once both numbers have
    // passed.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = WholeNumber(text.substr(0, x)), h = WholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return false;
    width = *w;
    height = *h;
    return true;
}

int Usage(Io& io, const std::string& problem) {
    io.err << problem << '\n'
           << "Cách dùng: drovane-calc plot CÔNG_THỨC [--parametric] [--t1 T] [--t2 T] [--x1 A] [--x2 B] [--y1 C] "
              "[--y2 D] [--n N] [--join-all] [--size RxC] --output TỆP\n";
    return kUsage;
}

} // namespace

// Draws as the graph window's "Vẽ" does, with its defaults, and saves the picture.
int CmdPlot(const std::vector<std::string>& given, Io& io) {
    // "--x1=-3" as well as "--x1 -3", like the other commands.
    std::vector<std::string> args;
    for (const std::string& a : given) {
        const auto eq = a.find('=');
        // Only words that start with "--" are split, so a formula such as "y=x" stays whole. The
        // cut is at the first "=": "--output=a=b.png" becomes "--output" and "a=b.png".
        if (a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    PlotRequest request;
    request.t1 = 0;
    request.t2 = 20;
    int width = 700, height = 560;
    std::string output;
    std::optional<std::string> formulas;
    bool parametric = false;
    // Option texts by field, evaluated once the options are read: each may be any expression.
    std::vector<std::pair<std::string, std::string>> fields;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, so "-3" can be a value. It moves i on, which
        // keeps the loop from reading that word again; a still refers to the option itself.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--parametric") {
            parametric = true;
        } else if (a == "--join-all") {
            request.joinAll = true;
        } else if (a == "--x1" || a == "--x2" || a == "--y1" || a == "--y2" || a == "--t1" || a == "--t2" ||
                   a == "--n") {
            if (!value(v)) return Usage(io, "Thiếu giá trị sau " + a);
            // Kept in the order given, so when an option is repeated the later value overwrites
            // the earlier one, though both are evaluated.
            fields.emplace_back(a, v);
        } else if (a == "--size") {
            if (!value(v) || !ReadSize(v, width, height)) return Usage(io, "Kích thước không hợp lệ: " + v);
        } else if (a == "--output") {
            if (!value(output)) return Usage(io, "Thiếu tên tệp sau --output");
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            // One leading dash does not make an option here, so "-x^2" reaches the formula branch.
            return Usage(io, "Tùy chọn không rõ: " + a);
        } else if (formulas) {
            return Usage(io, "Thừa tham số: " + a);
        } else {
            formulas = a;
        }
    }
    if (!formulas) return Usage(io, "Thiếu công thức");
    if (output.empty()) return Usage(io, "Thiếu --output TỆP");
    // The file's ending is checked before anything is evaluated or drawn.
    const auto format = PictureFormatOf(output);
    if (!format) return Usage(io, "Tệp hình phải có đuôi .bmp, .jpg, .jpeg hoặc .png: " + output);

    request.formulas = *formulas;
    request.mode = parametric ? 1 : 0;
    // The mode is known only after all words are read, and the option texts are applied below.
    // Setting the range between the two lets --t1 and --t2 override it in either mode; a
    // parametric plot keeps 0 to 20.
    if (!parametric) request.t1 = 0, request.t2 = 100;

    try {
        for (const auto& [option, text] : fields) {
            if (option == "--n") {
                request.divisions = FieldInteger(text, msg::FieldPlotDivisions);
                if (request.divisions < 0) return Usage(io, "Số khoảng chia không hợp lệ: " + text);
                continue;
            }
            const std::string_view field = option == "--x1"   ? msg::FieldPlotX1
                                           : option == "--x2" ? msg::FieldPlotX2
                                           : option == "--y1" ? msg::FieldPlotY1
                                           : option == "--y2" ? msg::FieldPlotY2
                                           : option == "--t1" ? msg::FieldPlotT1
                                                              : msg::FieldPlotT2;
            // An EngineError from here goes to the handler below, which returns before a picture
            // is made or a file written.
            const Extended v = FieldValue(text, field);
            if (option == "--t1" || option == "--t2")
                (option == "--t1" ? request.t1 : request.t2) = v;
            else
                (option == "--x1"   ? request.x1
                 : option == "--x2" ? request.x2
                 : option == "--y1" ? request.y1
                                    : request.y2) = static_cast<double>(v);
        }
    } catch (const EngineError& e) {
        io.err << e.Report() << '\n';
        return kFailed;
    }

    RasterSurface picture(width, height);
    int status = kOk;
    try {
        PlotGraph(picture, request);
    } catch (const EngineError& e) {
        // The window shows what was drawn before the error; so does the file.
        io.err << e.Report() << '\n';
        status = kFailed;
    }
    if (!SavePicture(picture.View(), output, *format)) {
        io.err << msg::FileNotWritten << output << '\n';
        return kFailed;
    }
    // May be kFailed although the file was written: drawing stopped early, and the part already
    // drawn was saved.
    return status;
}

} // namespace drovane::cli
