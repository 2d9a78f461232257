#pragma once
// A button: a click calls the scene's bindings (object, component type, operation, argument)
// in order, then the listeners added at run time, in the order they were added.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

struct ClickBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    json argument;  // null when the operation takes none
};

template <>
struct Codec<ClickBinding> {
    static std::string typeName() {
        return "click binding {target, component, operation, argument}";
    }
    static std::string read(const json& j, ClickBinding& out, const RefResolver& r, const char*);
    static json write(const ClickBinding& b);
};

class Button : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    bool interactable = true;
    // What the button shows: the string table's entry `captionKey` (its {0}, {1}... filled
    // from captionArgs, see words.h); with no key, `caption` as it is (a symbol such as "<").
    std::string caption;
    std::string captionKey;
    Array<std::string> captionArgs;
    Array<ClickBinding> onClick;
    // Marked as the current choice of a group of options (a setting's value, the equipped
    // item); drawn with a strong face and a tick.
    bool selected = false;
    // A symbol drawn on the face ("previous", "next", "lock", "play"; empty: none), beside or
    // instead of the caption.
    std::string icon;

    // The words on the button now, in the player's language.
    [[nodiscard]] std::string shownCaption() const;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // What a press does; refused (false) while the button is hidden or not interactable.
    bool click();

    static void reflect(TypeBuilder<Button>& t) {
        FIELD(t, interactable);
        FIELD(t, caption);
        FIELD(t, captionKey);
        FIELD(t, captionArgs);
        FIELD(t, onClick);
        FIELD(t, selected);
        FIELD(t, icon);
    }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rodovia
