#include "engine/text/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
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

// The locale's currency; a language without a region borrows its likely one ("pt" -> BRL),
// and a locale with none at all gets XXX, which ICU writes as the generic sign "¤".
icu::CurrencyUnit currencyOf(const icu::Locale& locale) {
    auto lookUp = [](const icu::Locale& loc, UChar(&code)[4]) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucurr_forLocale(loc.getName(), code, 4, &status);
        return U_SUCCESS(status) && length == 3;
    };
    UChar code[4] = {};
    if (!lookUp(locale, code)) {
        icu::Locale likely(locale);
        UErrorCode status = U_ZERO_ERROR;
        likely.addLikelySubtags(status);
        if (U_FAILURE(status) || !lookUp(likely, code)) {
            code[0] = u'X', code[1] = u'X', code[2] = u'X', code[3] = 0;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(icu::ConstChar16Ptr(code), status);
    if (U_FAILURE(status)) return icu::CurrencyUnit();  // XXX
    return unit;
}

}  // namespace

struct Culture::Impl {
    std::string name;
    icu::number::LocalizedNumberFormatter currency;
    text::DecimalSymbols symbols;
};

std::shared_ptr<const Culture::Impl> Culture::build(const std::string& normalised) {
    icu::Locale locale(normalised.c_str());
    auto impl = std::make_shared<Impl>();
    impl->name = locale.isBogus() ? normalised : std::string(locale.getName());
    if (locale.isBogus()) locale = icu::Locale::getRoot();
    // ASCII digits everywhere, as the game's labels expect, with each culture's own symbols.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale latin(locale);
    latin.setKeywordValue("numbers", "latn", status);
    check(status, "setting Latin digits", impl->name);

    // Grouping from the third digit on, as the usual currency display writes it; CLDR's
    // minimum-grouping rule would print es_ES as "1234 €".
    impl->currency = icu::number::NumberFormatter::withLocale(latin)
                         .unit(currencyOf(locale))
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
