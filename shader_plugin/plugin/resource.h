// Resource ids of Tolva.dll.
#pragma once
