// velmor-test-phone: a stand-in phone for the driver's own tests. It takes velmor's options and
// answers the automation channel on its standard input and output like velmor does, on a screen
// of its own: the phone's name, a text field and a button that greets whoever was typed.
#include <iostream>
#include <string>

#include "engine/automation/Runner.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Builder.h"

int main(int argc, char** argv) {
    std::string phone = "phone";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--phone") phone = argv[i + 1];
    }
    engine::Runtime runtime;
    auto main = engine::ui::Root("Main").Stretch();
    engine::ui::Image(main, "Background", engine::Color::Hex("#FCFBF8")).Stretch();
    engine::ui::Label(main, "Phone", phone).Size(900, 120).At(0, 700).FontSize(64).Center().Color("#1D1D1F");
    engine::Handle<engine::TextInput> field = engine::ui::Input(main, "Name").Size(760, 136).At(0, 300);
    engine::Handle<engine::Label> greeting =
        engine::ui::Label(main, "Greeting", "").Size(900, 120).At(0, -300).FontSize(52).Center();
    engine::ui::ButtonWithLabel(main, "Go", "Start playing").At(0, 0).OnClick([field, greeting] {
        if (auto* f = field.Get()) {
            if (auto* g = greeting.Get()) g->SetText("Hello, " + f->text());
        }
    });
    engine::automation::Runner runner;
    runner.RunInteractive(std::cin, std::cout);
    return 0;
}
