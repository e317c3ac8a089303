// The real design program in the headless harness for the exchange tests:
// keys with Ctrl, file choosers answered with files of the session's folder,
// and the objects of a floor read back.
#pragma once

#include <commdlg.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/model.h"
#include "plan_fixture.h"

class ExchangeUi : public PlanUi {
protected:
    void CtrlKey(int vk) {
        S().KeyDown(VK_CONTROL);
        S().Key(vk);
        S().KeyUp(VK_CONTROL);
        S().Run();
    }

    // Answers the next open chooser with a file of the session's folder.
    void OpenAs(const std::string& name) {
        auto answered = std::make_shared<bool>(false);
        S().OnModal([this, name, answered](harness::ModalEvent& e, intptr_t& r) {
            if (*answered || e.kind != "openfile") return false;
            *answered = true;
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            std::string path = S().Folder() + "/" + name;
            std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
            r = 1;
            return true;
        });
    }

    std::string FolderPath(const std::string& name) const { return S().Folder() + "/" + name; }

    static std::vector<ObjectRecord*> Objects(const LayerRecord* layer) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* o = layer ? layer->firstObject : nullptr; o; o = o->next)
            out.push_back(o);
        return out;
    }

    LayerRecord* Layer(const char* name) const {
        for (LayerRecord* l = Doc()->firstLayer; l; l = l->next)
            if (LayerNameIs(l, name)) return l;
        return nullptr;
    }

    // Selects only the object (with its vertices) on every layer.
    void SelectOnly(std::initializer_list<ObjectRecord*> objects) {
        Do([this, objects] {
            for (LayerRecord* l = Doc()->firstLayer; l; l = l->next)
                for (ObjectRecord* o = l->firstObject; o; o = o->next)
                    SelectDesignObject(o, SELECT_OFF, false);
            for (ObjectRecord* o : objects) SelectDesignObject(o, SELECT_ON, false);
        });
    }
};
