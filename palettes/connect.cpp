// The plant library answers the calls of the layers below it.
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "view3d/view3d.h"

void ConnectPalettes() {
    ConnectView3D();
    gModelUpcalls.NewPlantInfo = NewPlantInfo;
    gModelUpcalls.ComputePlantSize = ComputePlantSize;
}
