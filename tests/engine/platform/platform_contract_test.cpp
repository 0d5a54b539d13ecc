// The platform contract compiles as one header, and the desktop back end
// satisfies it: every device service has a concrete desktop implementation that
// can be installed, and the display, file and context entry points keep the
// shapes the engine calls. A port that breaks a shape fails here, at build time.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/desktop_analytics.h"
#include "engine/platform/platform.h"

namespace eng {
namespace {

template <class Interface, class Backend>
constexpr bool kImplements = std::is_base_of_v<Interface, Backend> && !std::is_abstract_v<Backend> &&
                             std::is_default_constructible_v<Backend> && std::has_virtual_destructor_v<Interface>;

static_assert(kImplements<NativeBridge, DesktopNativeBridge>);
static_assert(kImplements<NativeBridge, HeadlessNativeBridge>);
static_assert(kImplements<AdNetwork, DesktopAdNetwork>);
static_assert(kImplements<AnalyticsBackend, DesktopAnalytics>);

// Device services: Current() answers a reference, Install() takes and gives back a pointer.
static_assert(std::is_same_v<decltype(&NativeBridge::Current), NativeBridge& (*)()>);
static_assert(std::is_same_v<decltype(&NativeBridge::Install), NativeBridge* (*)(NativeBridge*)>);
static_assert(std::is_same_v<decltype(&AdNetwork::Current), AdNetwork& (*)()>);
static_assert(std::is_same_v<decltype(&AdNetwork::Install), AdNetwork* (*)(AdNetwork*)>);
static_assert(std::is_same_v<decltype(&AnalyticsBackend::Current), AnalyticsBackend& (*)()>);
static_assert(std::is_same_v<decltype(&AnalyticsBackend::Install), AnalyticsBackend* (*)(AnalyticsBackend*)>);

// Display and input.
static_assert(std::is_same_v<decltype(&Screen::Width), int (*)()>);
static_assert(std::is_same_v<decltype(&Screen::Height), int (*)()>);
static_assert(std::is_same_v<decltype(&Screen::PixelScale), float (*)()>);
static_assert(std::is_same_v<decltype(&PlatformEvents::DispatchPause), void (*)(bool)>);
static_assert(std::is_same_v<decltype(&Window::DisplayReachable), bool (*)(std::string&)>);
static_assert(std::is_same_v<decltype(&Window::Open), bool (Window::*)(const WindowOptions&, std::string&)>);
static_assert(!std::is_copy_constructible_v<Window>, "a window owns its native handle");
static_assert(std::is_same_v<decltype(&GlContextCurrent), bool (*)()>);
static_assert(std::is_same_v<decltype(&EnsureOffscreenContext), bool (*)(std::string*)>);

// Files.
static_assert(std::is_same_v<decltype(&DataFolder::Path), const std::string& (*)()>);
static_assert(
    std::is_same_v<decltype(&UserFiles::WriteAtomic), bool (*)(const std::string&, std::string_view, std::string&)>);
static_assert(
    std::is_same_v<decltype(&UserFiles::Read), bool (*)(const std::string&, UserFileKind, std::string&, std::string&)>);
static_assert(std::is_same_v<decltype(&UserFiles::MakeFolders), bool (*)(const std::string&, std::string&)>);
static_assert(std::is_same_v<decltype(&AssetFiles::Find),
                             std::optional<std::string> (*)(std::string_view, std::initializer_list<const char*>)>);
static_assert(
    std::is_same_v<decltype(&AssetFiles::Read), bool (*)(const std::string&, std::vector<uint8_t>&, std::string&)>);
static_assert(std::is_same_v<decltype(&SystemFonts::Open), SDL_RWops* (*)(const std::string&)>);
static_assert(std::is_same_v<decltype(target::kThreads), const bool>);

template <class Interface, class Backend>
void ExpectInstallable() {
    Backend backend;
    Interface* before = Interface::Install(&backend);
    EXPECT_EQ(&Interface::Current(), &backend);
    Interface::Install(before);
}

TEST(PlatformContractTest, DesktopServicesInstallAsTheCurrentOnes) {
    ExpectInstallable<NativeBridge, DesktopNativeBridge>();
    ExpectInstallable<AdNetwork, DesktopAdNetwork>();
    ExpectInstallable<AnalyticsBackend, DesktopAnalytics>();
}

}  // namespace
}  // namespace eng
