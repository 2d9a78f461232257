#include "engine/text/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/text/decimal_text.h"

namespace rodovia {
namespace {

// "pt-BR.UTF-8@euro" -> "pt_BR"; C, POSIX and nothing mean en_US.
std::string normaliseName(std::string_view raw) {
    const size_t cut = raw.find_first_of(".@");
    std::string name(raw.substr(0, cut));
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return name;
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

void check(UErrorCode status, const char* what, const std::string& locale) {
    // U_USING_DEFAULT_WARNING and friends are warnings: ICU fell back to parent data.
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Culture '") + locale + "': " + what +
                                 " failed: " + u_errorName(status));
    }
}

// Codes that are no country's money: metals, funds, testing and "none" (CLDR gives the unknown
// region ZZ silver). A player would read any of them as a broken label.
bool isNotMoney(const UChar (&code)[4]) {
    static constexpr const UChar* kCodes[] = {u"XXX", u"XTS", u"XAU", u"XAG", u"XPD",
                                              u"XPT", u"XDR", u"XBA", u"XBB", u"XBC",
                                              u"XBD", u"XSU", u"XUA"};
    for (const UChar* other : kCodes) {
        if (code[0] == other[0] && code[1] == other[1] && code[2] == other[2]) return true;
    }
    return false;
}

// The locale's currency; a locale without a region (or with one ICU does not know) borrows
// the likely one of its language ("pt" -> BRL). None at all: ICU would write the generic sign
// "¤", which no player can read as money.
std::optional<icu::CurrencyUnit> currencyOf(const icu::Locale& locale) {
    auto lookUp = [](const icu::Locale& loc, UChar(&code)[4]) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucurr_forLocale(loc.getName(), code, 4, &status);
        return U_SUCCESS(status) && length == 3 && !isNotMoney(code);
    };
    auto likely = [](const icu::Locale& loc) {
        icu::Locale out(loc);
        UErrorCode status = U_ZERO_ERROR;
        out.addLikelySubtags(status);
        return U_SUCCESS(status) ? out : icu::Locale::getRoot();
    };
    UChar code[4] = {};
    if (!lookUp(locale, code) && !lookUp(likely(locale), code) &&
        !lookUp(likely(icu::Locale(locale.getLanguage())), code)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(icu::ConstChar16Ptr(code), status);
    if (U_FAILURE(status)) return std::nullopt;
    return unit;
}

// Empty when ICU has data for the locale's language; otherwise why not.
std::string unknownBecause(const icu::Locale& locale) {
    if (locale.isBogus() || *locale.getLanguage() == '\0') return "not a locale name";
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, locale.getName(), &status);
    ures_close(bundle);
    if (U_FAILURE(status)) return std::string("ICU cannot load it: ") + u_errorName(status);
    // ICU went past every parent of the locale to the default one.
    if (status == U_USING_DEFAULT_WARNING) return "ICU has no data for its language";
    return {};
}

constexpr const char* kDefaultName = "en_US";

}  // namespace

struct Culture::Impl {
    std::string name;
    std::string fallbackReason;
    icu::number::LocalizedNumberFormatter currency;
    text::DecimalSymbols symbols;
};

std::shared_ptr<const Culture::Impl> Culture::build(const std::string& normalised) {
    icu::Locale locale(normalised.c_str());
    std::string unknown = unknownBecause(locale);
    std::optional<icu::CurrencyUnit> currency;
    if (unknown.empty()) {
        currency = currencyOf(locale);
        if (!currency) unknown = "ICU knows no currency for it";
    }
    if (!unknown.empty() && normalised != kDefaultName) {
        auto fallback = std::make_shared<Impl>(*build(kDefaultName));
        fallback->fallbackReason = "unknown locale \"" + normalised + "\" (" + unknown +
                                   "); money and numbers use " + kDefaultName;
        return fallback;
    }
    if (!currency) currency = icu::CurrencyUnit();  // XXX; only if ICU lost its own en_US data
    auto impl = std::make_shared<Impl>();
    impl->name = std::string(locale.getName());
    // ASCII digits everywhere, as the game's labels expect, with each culture's own symbols.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale latin(locale);
    latin.setKeywordValue("numbers", "latn", status);
    check(status, "setting Latin digits", impl->name);

    // Grouping from the third digit on, as the usual currency display writes it; CLDR's
    // minimum-grouping rule would print es_ES as "1234 €".
    impl->currency = icu::number::NumberFormatter::withLocale(latin)
                         .unit(*currency)
                         .grouping(UNUM_GROUPING_ON_ALIGNED)
                         .precision(icu::number::Precision::integer())
                         .roundingMode(UNUM_ROUND_HALFUP);

    icu::DecimalFormatSymbols symbols(latin, status);
    check(status, "loading number symbols", impl->name);
    using S = icu::DecimalFormatSymbols;
    impl->symbols.decimal = toUtf8(symbols.getConstSymbol(S::kDecimalSeparatorSymbol));
    impl->symbols.minus = toUtf8(symbols.getConstSymbol(S::kMinusSignSymbol));
    impl->symbols.plus = toUtf8(symbols.getConstSymbol(S::kPlusSignSymbol));
    impl->symbols.nan = toUtf8(symbols.getConstSymbol(S::kNaNSymbol));
    impl->symbols.infinity = toUtf8(symbols.getConstSymbol(S::kInfinitySymbol));
    return impl;
}

Culture::Culture(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

Culture Culture::named(std::string_view locale) {
    // One Impl per name for the whole process: a screen may ask for its culture every frame.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Impl>, std::less<>> cache;
    const std::string key = normaliseName(locale);
    const std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, build(key)).first;
    return Culture(it->second);
}

Culture Culture::fromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return named(value);
    }
    return named("");
}

const std::string& Culture::name() const { return impl_->name; }

const std::string& Culture::fallbackReason() const { return impl_->fallbackReason; }

std::string Culture::currency(double amount) const {
    // Round here, exactly and half away from zero; "+ 0.0" keeps -0.4 from showing as "-$0".
    const double whole = std::round(amount) + 0.0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = impl_->currency.formatDouble(whole, status);
    std::string out;
    formatted.toTempString(status).toUTF8String(out);
    check(status, "currency formatting", impl_->name);
    return out;
}

std::string Culture::number(float value) const { return text::generalText(value, impl_->symbols); }

std::string Culture::numberDouble(double value) const {
    return text::generalText(value, impl_->symbols);
}

std::string Culture::fixedDecimals(float value, int decimals) const {
    if (decimals < 0 || decimals > 15) {
        throw std::invalid_argument("Culture::fixedDecimals: decimals must be 0..15, got " +
                                    std::to_string(decimals));
    }
    return text::fixedText(value, decimals, impl_->symbols);
}

}  // namespace rodovia
