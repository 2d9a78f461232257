#pragma once
// The words a player reads, one table per language: assets/strings/<language>.json, one flat
// JSON object of key -> text (UTF-8). A text may hold {0}, {1}... that format() fills in.
//
// The language follows the culture: "pt_BR" and "pt_PT" read pt_BR.json, "es_MX" es_ES.json,
// "en_GB" en_US.json; a language the game has no words for reads en_US.json.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

class StringTable {
  public:
    // The languages the game ships words for; the first is the one the game was written in.
    static const std::vector<std::string>& languages();
    // The table a culture reads ("pt_BR", "es_ES", "en_US").
    static std::string languageFor(std::string_view cultureName);

    StringTable() = default;
    // Reads assets/strings/<language>.json; nullopt and `error` set (naming the file and, for a
    // bad entry, its key) when it cannot be used; `missing` tells that there is no such file.
    static std::optional<StringTable> load(const std::string& assetsDir,
                                           const std::string& language, std::string& error,
                                           bool* missing = nullptr);
    // From JSON text; `where` names it in errors.
    static std::optional<StringTable> parse(std::string_view text, const std::string& where,
                                            std::string& error);

    [[nodiscard]] const std::string& language() const { return language_; }
    [[nodiscard]] bool has(std::string_view key) const { return find(key) != nullptr; }
    [[nodiscard]] const std::string* find(std::string_view key) const;
    // The text of `key`, or the key itself in brackets ("[garage.buy]") when it is missing, so
    // a missing word shows on the screen and in the dump instead of an empty widget.
    [[nodiscard]] std::string text(std::string_view key) const;
    // The text with {0}, {1}... replaced by `args`; a placeholder with no argument stays.
    [[nodiscard]] std::string format(std::string_view key,
                                     const std::vector<std::string>& args) const;
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& entries() const {
        return entries_;
    }

  private:
    std::string language_;
    std::map<std::string, std::string, std::less<>> entries_;
};

// {0}, {1}... of `pattern` replaced by `args`.
[[nodiscard]] std::string fillPlaceholders(std::string_view pattern,
                                           const std::vector<std::string>& args);

}  // namespace rodovia
