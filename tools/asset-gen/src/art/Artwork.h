#pragma once

#include <QImage>
#include <QList>

class AssetSink;

// Each function draws one group of pictures, icons, pointers or sounds and writes them.
void writeProgramIcons(AssetSink& sink);
void writeTitleBar(AssetSink& sink);
void writeSplash(AssetSink& sink);
void writeExitDialog(AssetSink& sink);
void writeAboutDialog(AssetSink& sink);
void writeUpdatePrompt(AssetSink& sink);
void writeUpdater(AssetSink& sink);
void writePointers(AssetSink& sink);
void writeMenuIcons(AssetSink& sink);
void writeExitSound(AssetSink& sink);

// The program icon's image of one size, which the menu icons reuse for their emblem.
QImage programIconImage(int size);

// The carbon-fibre texture of the updater window, 520 × 320 logical pixels at `scale`,
// which the update prompt shares.
QImage carbonBackground(int scale);
