// The layer's public header, which the code above it includes.
#pragma once
