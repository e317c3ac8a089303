// The 3D view answers the calls of the layers below it.
#include "builders/upcalls.h"
#include "files/upcalls.h"
#include "model/upcalls.h"
#include "view3d/view3d.h"

// Fills the upcall tables of the model, builder and file layers with this layer's functions, so
// that those layers reach the view through pointers. The entries lead here only once ConnectView3D
// has run.
void ConnectView3D() {
    gModelUpcalls.BuildObject3D = BuildObject3D;
    gModelUpcalls.UpdateObject3D = UpdateObject3D;
    gModelUpcalls.FreeFacesOfRecord = FreeFacesOfRecord;
    gModelUpcalls.FreeFacesOfPool = FreeFacesOfPool;
    gModelUpcalls.ResetTerrainGrid = ResetTerrainGrid;
    gModelUpcalls.NoteFaceColorsChanged = NoteFaceColorsChanged;
    gBuilderUpcalls.FreeObjectFaces = FreeObjectFaces;
    gFileUpcalls.HoldSceneBuild = HoldSceneBuild;
    gFileUpcalls.ReleaseSceneBuild = ReleaseSceneBuild;
    gFileUpcalls.RebuildOrbisk = RebuildOrbisk;
}
