#pragma once
// The GUI's typeface (DejaVu Sans from fonts-dejavu-core, or a copy under assets/fonts) baked
// at two pixel sizes for the current screen scale, with the glyphs the game's texts use:
// Latin-1 (ç, ã, é, ñ, ü and the no-break space of currency amounts), the dashes, quotes and
// ellipsis of general punctuation, and the euro sign.
#include <string>
#include <vector>

struct ImFont;

namespace rodovia {

class GuiFont {
  public:
    // Paths tried in order; the first that opens is used. Empty: the default places.
    explicit GuiFont(std::vector<std::string> paths);

    // Rebuilds the atlas (and its texture) when `scale` moved more than a tenth since the
    // last build. Call between frames with the GL context current. False (with error() set)
    // when no font file loads; the library's built-in font is used then.
    bool update(float scale);
    // The baked face best suited to drawing at `pixels` and whether it is bold.
    [[nodiscard]] ImFont* face(float pixels, bool bold) const;
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::string& path() const { return path_; }

    static std::vector<std::string> defaultPaths(const std::string& assetsDir);

  private:
    std::vector<std::string> paths_;
    std::string path_, error_;
    float builtScale_ = 0;
    float small_ = 0, large_ = 0;
    ImFont* regular_[2] = {nullptr, nullptr};
    ImFont* bold_[2] = {nullptr, nullptr};
};

}  // namespace rodovia
