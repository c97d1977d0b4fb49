#pragma once
// The browser engine on Qt WebEngine lives in a module of its own, loaded when the first page is asked
// for: a program that links the engine's libraries spends a good part of its start-up loading and
// relocating them before main(), and the engine's set-up would come before the first paint.
#include <memory>

class BrowserEngine;
class QWidget;

// The module's one export: a new engine whose view fills host once it exists.
extern "C" BrowserEngine* JaqCreateWebEngine(QWidget* host);
using CreateWebEngineProc = BrowserEngine* (*)(QWidget* host);

// A new engine from the module, loaded on the first call; empty (said once as a warning) when the module
// cannot be loaded.
std::unique_ptr<BrowserEngine> createWebEngine(QWidget* host);
