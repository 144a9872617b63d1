// What the device is: its model and its operating system, from the settings when a test fixes
// them, else read from the machine once.
#include <sys/utsname.h>

#include <fstream>
#include <string>

#include "engine/device/Device.h"
#include "engine/settings/Settings.h"

namespace engine::device {
namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

utsname Uname() {
    utsname u{};
    uname(&u);
    return u;
}

std::string MachineModel() {
    // The firmware's product name; a machine without one (a container, a board) says its
    // architecture instead.
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty() && product.find("O.E.M.") == std::string::npos) return product;
    return std::string("Linux ") + Uname().machine;
}

std::string MachineSystem() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string v = Trimmed(line.substr(12));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        if (!v.empty()) return v;
    }
    utsname u = Uname();
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace

std::string Device::ModelName() {
    if (auto set = Settings::GetText("device.model"); !set.empty()) return set;
    static const std::string machine = MachineModel();
    return machine;
}

std::string Device::SystemName() {
    if (auto set = Settings::GetText("device.systemName"); !set.empty()) return set;
    static const std::string machine = MachineSystem();
    return machine;
}

}  // namespace engine::device
