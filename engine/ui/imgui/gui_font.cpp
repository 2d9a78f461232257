/*
 * Picks the first readable font file and bakes it, with its bold sibling when there is one, at two
 * pixel sizes that follow the screen scale. update() must run before face(), which only chooses
 * among the four pointers the last build left. A rebuild clears the atlas, so a pointer from
 * face() must not be kept across update().
 */
#include "engine/ui/imgui/gui_font.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace rodovia {

namespace {

// Pairs of first and last code points, ended by 0. ImGui keeps the pointer and reads it when the
// atlas is built, so the array has to outlive update()'s calls.
const ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1 Supplement
    0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
    0x20AC, 0x20AC,  // euro sign
    0,
};

bool readable(const std::string& path) { return std::ifstream(path).good(); }

std::string boldOf(const std::string& regular) {
    const std::string tail = ".ttf";
    if (regular.size() < tail.size()) return {};
    return regular.substr(0, regular.size() - tail.size()) + "-Bold.ttf";
}

}  // namespace

GuiFont::GuiFont(std::vector<std::string> paths) : paths_(std::move(paths)) {}

std::vector<std::string> GuiFont::defaultPaths(const std::string& assetsDir) {
    return {assetsDir + "/fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

bool GuiFont::update(float scale) {
    // Compared with the last built scale, not the last one seen, so small steps add up: after a
    // build at 1.0, 1.08 is kept and 1.2 rebuilds. A failed load is not retried until then, but
    // still returns false.
    if (builtScale_ > 0 && std::abs(scale - builtScale_) <= 0.1f * builtScale_) {
        return error_.empty();
    }
    builtScale_ = scale;
    // Captions and labels on the reference canvas run from 18 to 36 units.
    small_ = std::clamp(std::round(20 * scale), 10.0f, 128.0f);
    // At scale 1.5 the sizes are 30 and 54; at 0.4 the small one is raised from 8 to 10.
    large_ = std::clamp(std::round(36 * scale), 14.0f, 160.0f);

    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    path_.clear();
    error_.clear();
    for (const auto& p : paths_) {
        if (readable(p)) {
            path_ = p;
            break;
        }
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    if (path_.empty()) {
        error_ = "gui: no font file found (tried";
        for (const auto& p : paths_) error_ += " " + p;
        error_ += "); using the built-in font, which lacks accented letters";
        regular_[0] = regular_[1] = bold_[0] = bold_[1] = io.Fonts->AddFontDefault();
    } else {
        const std::string bold = boldOf(path_);
        const bool hasBold = readable(bold);
        const float sizes[2] = {small_, large_};
        for (int i = 0; i < 2; ++i) {
            regular_[i] = io.Fonts->AddFontFromFileTTF(path_.c_str(), sizes[i], &config, kRanges);
            bold_[i] = hasBold
                           ? io.Fonts->AddFontFromFileTTF(bold.c_str(), sizes[i], &config, kRanges)
                           : regular_[i];
        }
        if (!regular_[0] || !regular_[1] || !bold_[0] || !bold_[1]) {
            error_ = "gui: cannot load the font " + path_;
            // Clearing drops the faces that did load as well, so all four slots must be pointed at
            // the built-in font.
            io.Fonts->Clear();
            regular_[0] = regular_[1] = bold_[0] = bold_[1] = io.Fonts->AddFontDefault();
        }
    }
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return error_.empty();
}

ImFont* GuiFont::face(float pixels, bool bold) const {
    ImFont* const* set = bold ? bold_ : regular_;
    // At scale 1 the small face serves up to 23 pixels (20 * 1.15), the large one anything above.
    return pixels <= small_ * 1.15f ? set[0] : set[1];
}

}  // namespace rodovia
