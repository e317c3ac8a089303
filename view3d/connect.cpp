// The 3D view answers the calls of the layers below it.
#include "builders/upcalls.h"
#include "files/upcalls.h"
#include "model/upcalls.h"
#include "view3d/view3d.h"

void ConnectView3D() {
    gModelUpcalls.BuildObject3D = BuildObject3D;
    gModelUpcalls.UpdateObject3D = UpdateObject3D;
    // A record being disposed of takes every face that points into it along.
    gModelUpcalls.FreeObjectFaces = FreeFacesOfRecord;
    gModelUpcalls.ResetTerrainGrid = ResetTerrainGrid;
    gBuilderUpcalls.FreeObjectFaces = FreeObjectFaces;
    gFileUpcalls.BuildObject3D = BuildObject3D;
    gFileUpcalls.HoldSceneBuild = HoldSceneBuild;
    gFileUpcalls.ReleaseSceneBuild = ReleaseSceneBuild;
    gFileUpcalls.ResetTerrainGrid = ResetTerrainGrid;
    gFileUpcalls.RebuildOrbisk = RebuildOrbisk;
}
