#pragma once
// Which font files the process has loaded: FreeType maps a face's file when Qt first lays
// out text in it, so the mappings tell which faces a step has touched.

#include <QStringList>

// The font files this process has mapped, each once, in the order of its memory map (Linux);
// empty where there is no /proc/self/maps.
QStringList MappedFontFiles();
