#pragma once
// What a platform provides: the whole contract between the engine and the
// machine it runs on. The desktop (Linux, SDL2, GL ES 3 through Mesa) is the
// platform of this folder. Another one (a phone, a browser) is a new folder
// with its own implementation of the items below; game code does not change.
//
// Display and input
//   Screen              engine/platform/screen.h       pixel size of the final render target,
//                                                       pixels per window coordinate
//   PlatformEvents      engine/platform/event_hooks.h  every native event, pause (focus lost)
//                                                       and resume, on the main thread
//   Window              engine/platform/window.h       the game's window with a current
//                                                       GL ES 3.0 context (depth 24, stencil 8)
//   GL context record   engine/platform/gl_context.h   whether a context is current and its
//                                                       generation (the renderer reads it)
//   Offscreen           engine/platform/offscreen_context.h, offscreen_target.h
//                                                       a context without a display and a
//                                                       framebuffer to draw whole pictures into
//
// Files: every file the engine and the game open goes through these (the
// settings store's SQLite file layer in engine/store aside; the layers test
// refuses any other file access in engine/, game/ and app/)
//   AssetFiles          engine/platform/files/asset_files.h  the shipped files, found by resource
//                                                       path and read whole (folders on the
//                                                       desktop, the preloaded package on the
//                                                       web, an app package on a phone)
//   DataFolder          engine/platform/data_folder.h  the per-user folder of the player's files
//   UserFiles           engine/platform/files/user_files.h   bounded reads of user-supplied files,
//                                                       durable (synced) replacing writes,
//                                                       folders made
//   SystemFonts         engine/platform/system_fonts.h the label fonts and their streams
//
// Build target
//   target::            engine/platform/target.h       what the machine can do (threads,
//                                                       blocking fence waits, a linked mixer):
//                                                       the one place besides the app's
//                                                       start-up that knows which it is
//
// Device services (each an interface with Current() and Install(); the
// platform's back end is the default, tests install fakes)
//   NativeBridge        engine/platform/native_bridge.h     device memory, vibration, store page
//   AdNetwork           engine/platform/ad_network.h        the ad-mediation SDK; callbacks
//                                                            queued, delivered once per frame
//   AnalyticsBackend    engine/platform/analytics_backend.h named events with text parameters
//
// Desktop back ends: DesktopNativeBridge, DesktopAdNetwork (desktop_ad_network.h),
// DesktopAnalytics (desktop_analytics.h).
//
// The frame loop itself is the app's (engine/app): windowed and headless loops
// whose Step() advances one frame, so a platform whose frames are driven from
// outside (a browser's animation callback) calls Step() from there.
//
// Rules: the platform depends on engine/core (with math and json), SDL and GL
// only; everything else stands on it. Main thread only, unless an interface
// says otherwise.

#include "engine/platform/ad_network.h"
#include "engine/platform/analytics_backend.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/event_hooks.h"
#include "engine/platform/files/asset_files.h"
#include "engine/platform/files/user_files.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_fonts.h"
#include "engine/platform/target.h"
#include "engine/platform/window.h"
