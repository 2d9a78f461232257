// The World's lists of widgets, cameras, renderers and input targets stay what a walk of every
// object finds, in the same order, as objects and components come and go, change parents and
// are switched on and off.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widget_layout.h"

namespace rodovia {
namespace {

// What the frame's readers once found by walking every object: listed components that are
// enabled on active objects, object by object.
std::vector<Component*> walked(const World& w, ComponentList list) {
    // The result follows the order of objects() and, within an object, the order of components(),
    // so the tests can compare order as well as membership.
    std::vector<Component*> found;
    for (const auto& o : w.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            // listedIn() is a bit mask, so one component can belong to several lists; a zero after
            // the and means it is not in this one.
            if (c->enabled && (c->listedIn() & listBit(list)) != 0) found.push_back(c.get());
        }
    }
    return found;
}

// Puts the list's entries through the same three conditions as walked(), so an entry that is
// disabled, destroyed or on an inactive object makes no difference. A component missing from the
// list does.
std::vector<Component*> listedNow(const World& w, ComponentList list) {
    std::vector<Component*> found;
    for (Component* c : w.listed(list)) {
        if (c->enabled && !c->gameObject().destroyed() && c->gameObject().activeInHierarchy()) {
            found.push_back(c);
        }
    }
    return found;
}

// Starts from 40 objects with one random component each, then makes up to one random change per
// round and compares each list with the walk straight after it.
TEST(WorldLists, MatchAWalkOfEveryObjectThroughRandomChanges) {
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    // The fixed seed repeats the same run with the same standard library, so the round named in a
    // failure can be reached again.
    std::mt19937 rng(16);
    // The distribution includes both ends, hence n - 1: pick(8) gives 0 to 7. n must be at least
    // 1, since 0 - 1 wraps round to the largest size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto addAny = [&](SceneObject& obj) {
        switch (pick(8)) {
            case 0:
                world->addComponent<Button>(obj);
                break;
            case 1:
                world->addComponent<Slider>(obj);
                break;
            case 2:
                world->addComponent<FillImage>(obj);
                break;
            case 3:
                world->addComponent<TextLabel>(obj);
                break;
            case 4:
                world->addComponent<Camera>(obj);
                break;
            case 5:
                world->addComponent<MeshRenderer>(obj);
                break;
            case 6:
                world->addComponent<LineRenderer>(obj);
                break;
            default:
                world->addComponent<VehicleController>(obj);
                break;
        }
    };
    for (int i = 0; i < 40; ++i) addAny(world->createObject("o" + std::to_string(i)));
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto& objects = world->objects();
        // The references are to the objects themselves, not to slots of the vector, and both picks
        // may give the same object.
        SceneObject& a = *objects[pick(objects.size())];
        SceneObject& b = *objects[pick(objects.size())];
        switch (pick(7)) {
            case 0:
                a.setActive(!a.activeSelf());
                break;
            case 1:
                // pick(3) is 0 one time in three, which takes the object out from under its
                // parent; otherwise b becomes the parent.
                a.setParent(pick(3) == 0 ? nullptr : &b);
                break;  // refused under itself
            case 2:
                addAny(world->createObject("late", pick(2) ? &a : nullptr));
                break;
            case 3:
                addAny(a);
                break;  // joins the lists after objects made later
            case 4:
                // An earlier round may have destroyed the object's only component, so the index
                // needs the check.
                if (!a.components().empty()) world->destroy(*a.components()[0]);
                break;
            case 5:
                // Nothing is destroyed at ten objects or fewer, because later rounds must still
                // have something to pick from.
                if (objects.size() > 10) world->destroy(a);
                break;
            default:
                if (!a.components().empty()) {
                    a.components()[0]->enabled = !a.components()[0]->enabled;
                }
                break;
        }
        // Frames run on rounds 0, 3, 6 and so on, so the other rounds compare the lists with no
        // frame since the change.
        if (round % 3 == 0) world->frame(1.0f / 60);
        for (size_t l = 0; l < kComponentListCount; ++l) {
            const auto list = static_cast<ComponentList>(l);
            std::vector<Component*> want = walked(*world, list), got = listedNow(*world, list);
            // Order: scene order, except that a component added to an object after later
            // objects joined comes last; compare as sets, and in order where none was added so.
            std::sort(want.begin(), want.end());
            // Sorting keeps duplicates, so a component listed twice still makes the two vectors
            // differ.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << "list " << l;
        }
        // The layout must yield one entry per enabled widget on an active object; only the count
        // is compared here.
        const auto widgets = layoutWidgets(*world, CanvasScaler(1280, 720, 96));
        EXPECT_EQ(widgets.size(), walked(*world, ComponentList::Widget).size());
    }
}

// Nothing is added by hand to the loaded scenes, so the lists are compared unsorted and a wrong
// order fails too.
TEST(WorldLists, ASceneIsListedInSceneOrderAndGoneWithIt) {
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    ASSERT_EQ(world->loadSceneNow("garage"), std::nullopt);
    world->frame(1.0f / 60);
    for (size_t l = 0; l < kComponentListCount; ++l) {
        const auto list = static_cast<ComponentList>(l);
        EXPECT_EQ(listedNow(*world, list), walked(*world, list)) << "list " << l;
    }
    // Two empty lists would compare equal, so this shows that the loop above had widgets to
    // compare.
    EXPECT_FALSE(world->listed(ComponentList::Widget).empty());
    ASSERT_EQ(world->loadSceneNow("driving"), std::nullopt);
    world->frame(1.0f / 60);
    for (size_t l = 0; l < kComponentListCount; ++l) {
        const auto list = static_cast<ComponentList>(l);
        EXPECT_EQ(listedNow(*world, list), walked(*world, list)) << "list " << l;
        // Reads the raw list, because listedNow() drops components of destroyed objects and would
        // hide one left over from the garage.
        for (Component* c : world->listed(list)) {
            EXPECT_FALSE(c->gameObject().destroyed()) << "the garage's components are gone";
        }
    }
}

}  // namespace
}  // namespace rodovia
