#pragma once
// Opens a web address with the platform's default handler when a button asks.
//
// Scene fields: none. Button operations: OpenHTML(url), the address being the binding's argument.
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class OpenBrowser : public Component {
  public:
    void OpenHTML(const std::string& url);

    static void reflect(TypeBuilder<OpenBrowser>& t) { OPERATION(t, OpenHTML); }
};

}  // namespace rodovia
