#pragma once
// How wide a line of text is drawn, from the GUI's own typeface (DejaVu Sans, regular and bold),
// without a GPU: the layout, the state dump and the painter share it, so the extents the dump
// reports are the ones drawn. Advances as the GUI library bakes them (no kerning).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

class TextMetrics {
  public:
    // The typeface files tried in order: assets/fonts/DejaVuSans.ttf, then fonts-dejavu-core's.
    static std::vector<std::string> fontPaths(const std::string& assetsDir);
    // The metrics of the first readable font (and its "-Bold" sibling); shared and kept for
    // the process's life. Without a font file, a fixed estimate (0.6 of the height a glyph).
    static const TextMetrics& forAssets(const std::string& assetsDir);

    // Width in pixels of `text` (UTF-8, one line) at `pixels` height.
    [[nodiscard]] float width(std::string_view text, float pixels, bool bold) const;
    [[nodiscard]] bool fromFont() const { return regular_ != nullptr; }

    struct Face;
    TextMetrics(std::shared_ptr<Face> regular, std::shared_ptr<Face> bold);

  private:
    std::shared_ptr<Face> regular_, bold_;
};

}  // namespace rodovia
