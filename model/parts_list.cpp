// The generated-parts lists: a part is appended at the tail of its owner's
// list, and a whole list is freed with its head cleared.
#include "model/parts_list.h"

#include "model/objects.h"

void AppendPart(ObjectRecord** head, ObjectRecord* part) {
    if (!head || !part) return;
    part->next = nullptr;
    if (!*head) {
        part->previous = nullptr;
        *head = part;
        return;
    }
    ObjectRecord* tail = *head;
    while (tail->next) tail = tail->next;
    tail->next = part;
    part->previous = tail;
}

void FreePartsList(ObjectRecord** head) {
    if (!head) return;
    ObjectRecord* parts = *head;
    *head = nullptr;
    DisposeChain(parts);
}
