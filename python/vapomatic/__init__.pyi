import numpy as np

conductivity: np.ufunc
