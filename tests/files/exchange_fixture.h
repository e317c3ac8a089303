// The real design program in the headless harness for the exchange tests:
// the objects of a floor read back and selected.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"
#include "plan_fixture.h"

class ExchangeUi : public PlanUi {
protected:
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
