/*
 * Checks ids against a form whose prefix and digit counts are set at run time, and describes that
 * form for messages.
 */
#include "engine/ads/ad_unit_id_form.h"

#include <algorithm>

namespace rodovia {

namespace {
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool AdUnitIdForm::accepts(std::string_view id) const {
    // With the defaults this is 11 + 16 + 1 + 10 = 38 characters; the exact length keeps the slash
    // index in range.
    if (id.size() != prefix.size() + accountDigits + 1 + unitDigits || !id.starts_with(prefix))
        return false;
    id.remove_prefix(prefix.size());
    return allDigits(id.substr(0, accountDigits)) && id[accountDigits] == '/' &&
           allDigits(id.substr(accountDigits + 1));
}

std::string AdUnitIdForm::describe() const {
    return prefix + "<" + std::to_string(accountDigits) + " digits>/<" +
           std::to_string(unitDigits) + " digits>";
}

}  // namespace rodovia
