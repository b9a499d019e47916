// intentionally empty until the engine lands
