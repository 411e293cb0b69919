#pragma once

#include <functional>
#include <memory>

class CatCatalogStore;
class DozelModel;
class QWidget;

// The contents of the three application windows, made by the windows library.
namespace WindowContents {

// The settings; the two callbacks open the animal window and the catalog window.
QWidget* settings(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog);
QWidget* animalSettings(DozelModel& model, bool backgroundRemovalSupported);
// Made anew at every showing, so each starts with a fresh catalog controller.
QWidget* catalog(DozelModel& model, std::shared_ptr<CatCatalogStore> store);

} // namespace WindowContents
