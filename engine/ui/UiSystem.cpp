#include "engine/ui/UiSystem.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

bool installed = false;

// Lives as long as the runtime's hook: the runtime drops its hooks when it ends, and with them
// this, which makes the next runtime attach afresh.
struct Attachment {
    ~Attachment() {
        installed = false;
        TextInput::ClearFocus();
        Keyboard::Reset();
        LayoutRebuilder::Reset();
    }
};

}  // namespace

void UiSystem::Ensure() {
    if (installed) return;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    installed = true;
    auto attachment = std::make_shared<Attachment>();
    rt->AddHook(Runtime::Phase::Layout, [attachment] { LayoutRebuilder::RebuildAll(); });
}

bool UiSystem::attached() { return installed; }

void UiSystem::PrepareForInput() {
    Ensure();
    LayoutRebuilder::RebuildAll();
}

}  // namespace engine
